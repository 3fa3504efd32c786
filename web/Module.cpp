// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module: the conversion logic behind a handful of C
// functions that web/dmsconv.js calls. It builds no page and holds no text of
// its own: the field texts live in the page's text boxes, which the module
// reads and writes through two functions the script gives it.
//
// A click runs through logic::dispatchClick as in the other windows. But a
// failure inside a handler cannot unwind here (the wasm32 C++ runtime has no
// exception support), so a throw ends the whole call: __cxa_throw below
// records the one line that reports it (logic::failureReport) and traps. The
// script catches the trap, puts the module's stack back where it was before
// the call, and writes the line to the console. Writes made before the
// failure are already in the page's text boxes and stay; the page goes on.
//
// The module exports what the page's script calls and nothing else. The
// tests' build of it (DMSCONV_MODULE_TEST_EXPORTS) adds the numeric text
// services, which the module's tests compare with the native build's.

#include "logic/ClickDispatch.h"
#include "logic/Failure.h"
#include "logic/Fields.h"
#include "logic/Form1.h"
#include "logic/TextAdmission.h"

#ifdef DMSCONV_MODULE_TEST_EXPORTS
#include "logic/Numeric.h"
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#define DMSCONV_IMPORT(name) __attribute__((import_module("dmsconv"), import_name(name)))
#define DMSCONV_EXPORT(name) extern "C" __attribute__((export_name(name)))

// The page's text boxes, by the index of logic::Field. field_read copies the
// text when it fits into `capacity` units, and returns its length either way.
DMSCONV_IMPORT("field_read") std::size_t fieldRead(std::size_t field, char16_t* units, std::size_t capacity);
// Returns false when the text box refused the text.
DMSCONV_IMPORT("field_write") bool fieldWrite(std::size_t field, const char16_t* units, std::size_t length);

namespace {

class PageFields final : public logic::FieldModel {
public:
    std::u16string text(logic::Field field) const override
    {
        // One call for a field text of ordinary length, two for a longer one.
        constexpr std::size_t kOrdinary = 32;
        const auto slot = static_cast<std::size_t>(field);
        std::array<char16_t, kOrdinary> ordinary; // filled by the call, up to the length it returns
        const std::size_t length = fieldRead(slot, ordinary.data(), ordinary.size());
        if (length <= kOrdinary)
            return std::u16string(ordinary.data(), length);
        std::u16string text(length, u'\0');
        fieldRead(slot, text.data(), length);
        return text;
    }

    void setText(logic::Field field, std::u16string text) override
    {
        if (!fieldWrite(static_cast<std::size_t>(field), text.data(), text.size()))
            throw logic::Failure("cannot write a text box");
    }
};

PageFields g_fields;
std::optional<logic::Form1> g_form;

// Where the script puts the texts the admission rule reads: a box's text,
// then the insertion. It only grows, and only through
// dmsconv_admission_room, so that the script may keep its address.
std::u16string g_admission;

#ifdef DMSCONV_MODULE_TEST_EXPORTS
// Where the tests put a text for the numeric text services and read one back.
std::u16string g_buffer;
#endif

// The handler that runs, for the report of a failure, and that report.
std::string_view g_running = "the module";
std::string g_failure;

// The text of a thrown object whose type is one of those this module throws
// (its own failure, and what the C++ library's containers throw).
template <typename... Types>
std::optional<std::string_view> whatOf(void* thrown, const std::type_info& type)
{
    std::optional<std::string_view> what;
    ((what = what ? what : type == typeid(Types) ? std::optional<std::string_view>(static_cast<Types*>(thrown)->what())
                                                  : std::nullopt),
     ...);
    return what;
}

} // namespace

// The C++ runtime's entry points for a throw, which the wasm32 libc++abi
// lacks. The thrown object is built in a static buffer (it is never
// destroyed: the trap ends the call that threw it).
extern "C" void* __cxa_allocate_exception(std::size_t size) noexcept
{
    alignas(std::max_align_t) static unsigned char storage[256];
    if (size > sizeof storage)
        __builtin_trap();
    return storage;
}

extern "C" [[noreturn]] void __cxa_throw(void* thrown, std::type_info* type, void (*)(void*))
{
    const auto what = whatOf<logic::Failure, std::runtime_error, std::logic_error, std::length_error,
                             std::out_of_range, std::invalid_argument, std::bad_alloc,
                             std::bad_array_new_length>(thrown, *type);
    g_failure = logic::failureReport(g_running, what.value_or("unknown failure"));
    __builtin_trap();
}

// The C++ runtime's last words before it aborts (libc++'s broken
// precondition, a failed operator new, a pure virtual call,
// std::terminate): recorded and trapped as a throw is, in place of the
// runtime's own, which link in the C library's printf to format a message
// for a stream the page never reads. The format is the message's fixed
// part, enough to say what happened.
[[noreturn]] static void abortWith(const char* format)
{
    g_failure = logic::failureReport(g_running, format);
    __builtin_trap();
}

extern "C" [[noreturn]] void abort_message(const char* format, ...)
{
    abortWith(format);
}

_LIBCPP_BEGIN_NAMESPACE_STD
[[noreturn]] void __libcpp_verbose_abort(const char* format, ...)
{
    abortWith(format);
}
_LIBCPP_END_NAMESPACE_STD

// Makes the window's logic with the decimal separator of the user's
// language, and returns the separator the window uses for it (the keypad's
// decimal key types that one). Called once, before anything else.
DMSCONV_EXPORT("dmsconv_start") char16_t dmsconvStart(char16_t decimalSeparator)
{
    g_form.emplace(g_fields, decimalSeparator);
    return g_form->decimalSeparator();
}

// Room for at least `length` units of the admission rule's texts. The
// address stays valid until a call asks for more room than the last one.
DMSCONV_EXPORT("dmsconv_admission_room") char16_t* dmsconvAdmissionRoom(std::size_t length)
{
    if (g_admission.size() < length)
        g_admission.resize(length);
    return g_admission.data();
}

// Runs the handler of button Command<handler + 1> as a click. Returns
// whether it failed (a failure that traps does not return at all).
DMSCONV_EXPORT("dmsconv_click") bool dmsconvClick(std::size_t handler)
{
    if (handler >= logic::kHandlers.size())
        __builtin_trap(); // not a button of the window: the script is wrong
    const auto which = static_cast<logic::Handler>(handler);
    g_running = logic::info(which).name;
    const std::optional<std::string> failure = logic::dispatchClick(*g_form, which);
    g_running = "the module";
    if (failure)
        g_failure = *failure;
    return failure.has_value();
}

// The line that reports the last failure: its length in bytes, and the UTF-8
// bytes, ending in a line break.
DMSCONV_EXPORT("dmsconv_failure_length") std::size_t dmsconvFailureLength() { return g_failure.size(); }
DMSCONV_EXPORT("dmsconv_failure") const char* dmsconvFailure() { return g_failure.data(); }

// The admission rule for a user's replacement of the units [start, end) of a
// field's text: the admission room holds the current text (currentLength
// units) and then the inserted text (insertedLength units). Returns how many
// units of the insertion go in.
DMSCONV_EXPORT("dmsconv_admitted")
std::size_t dmsconvAdmitted(std::size_t field, std::size_t currentLength, std::size_t insertedLength,
                            std::size_t start, std::size_t end)
{
    const std::u16string_view room(g_admission);
    if (currentLength > room.size() || insertedLength > room.size() - currentLength)
        __builtin_trap(); // more than the script made room for: the script is wrong
    const std::u16string_view current = room.substr(0, currentLength);
    const std::u16string_view inserted = room.substr(currentLength, insertedLength);
    return logic::admitted(current, start, end, inserted, logic::kFields.at(field).maxLength).size();
}

#ifdef DMSCONV_MODULE_TEST_EXPORTS
// The numeric text services over the buffer, in the tests' build of the
// module only (dmsconv_module_test): the page never calls them, so the
// module it downloads leaves them out.

// Room for `length` units; the test writes a text there and the module
// answers there. Valid until the next call into the module.
DMSCONV_EXPORT("dmsconv_buffer") char16_t* dmsconvBuffer(std::size_t length)
{
    g_buffer.resize(length);
    return g_buffer.data();
}

DMSCONV_EXPORT("dmsconv_is_numeric") bool dmsconvIsNumeric(char16_t separator)
{
    return logic::IsNumericText(g_buffer, separator);
}

DMSCONV_EXPORT("dmsconv_text_to_number") double dmsconvTextToNumber(char16_t separator)
{
    g_running = "TextToNumber";
    return logic::TextToNumber(g_buffer, separator);
}

// Writes the text into the buffer and returns its length.
DMSCONV_EXPORT("dmsconv_number_to_text") std::size_t dmsconvNumberToText(double value, char16_t separator)
{
    g_buffer = logic::NumberToText(value, separator);
    return g_buffer.size();
}
#endif
