// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Resource IDs shared by dmsconv.rc and the window.
#define IDI_DMSCONV 1
