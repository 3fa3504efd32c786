// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Owners for COM: the calling thread's membership of an apartment, left when
// its owner goes, and interface pointers, each released once by its owner.

#include <windows.h>
#include <objbase.h>

#include <memory>

namespace win32 {

class ComApartment {
public:
    // Enters an apartment of the given model (COINIT_APARTMENTTHREADED ...).
    // A thread already in one of that model enters it again, and leaves it
    // as often; one in an apartment of another model enters none.
    explicit ComApartment(DWORD model) : m_entered(SUCCEEDED(CoInitializeEx(nullptr, model))) {}
    ~ComApartment()
    {
        if (m_entered)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool entered() const { return m_entered; }

private:
    bool m_entered;
};

struct ComReleaser {
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};

template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComReleaser>;

// Creates an in-process COM object and returns its interface, or nothing.
template <typename Interface>
ComPtr<Interface> createInstance(REFCLSID type, REFIID interfaceId)
{
    void* object = nullptr;
    if (FAILED(CoCreateInstance(type, nullptr, CLSCTX_INPROC_SERVER, interfaceId, &object)))
        return nullptr;
    return ComPtr<Interface>(static_cast<Interface*>(object));
}

} // namespace win32
