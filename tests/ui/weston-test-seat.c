/* SPDX-License-Identifier: GPL-3.0-or-later */
/*
 * A weston module that gives the compositor one seat with a keyboard and a
 * pointer. Weston's headless backend has no input devices, and a Wayland
 * client without a seat gets no keyboard focus, no activation and no
 * clipboard, unlike on any desktop. Nothing ever types on this seat: the
 * tests send their events to the widgets themselves.
 *
 * Loaded with `weston --modules=/path/to/this.so`.
 */
#include <libweston/libweston.h>

#include <stdlib.h>

/* Exported by libweston but declared only in its private headers. */
struct xkb_keymap;
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *compositor, const char *name);
void weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
    (void)argc;
    (void)argv;
    /* The seat lives as long as the compositor. */
    struct weston_seat *seat = calloc(1, sizeof *seat);
    if (seat == NULL)
        return -1;
    weston_seat_init(seat, compositor, "default");
    weston_seat_init_pointer(seat);
    return weston_seat_init_keyboard(seat, NULL) < 0 ? -1 : 0;
}
