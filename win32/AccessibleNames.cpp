// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/AccessibleNames.h"

#include "spoken/SpokenTexts.h"
#include "win32/EditFields.h"

#include <initguid.h>
#include <oleacc.h>

#include <string>

namespace win32 {

void AccessibleNames::applyOnce()
{
    // Dynamic annotation: a screen reader asks the control and is answered
    // from these properties. Where the service is missing or unimplemented
    // (Wine), the controls keep their plain names.
    //
    // Done once, when the window or a control first receives WM_GETOBJECT,
    // before that message is answered: every accessibility client (MSAA,
    // and UI Automation through its MSAA proxy for these standard controls)
    // sends it to a window before it reads anything of it, the names
    // included, so the names are in place whenever one is read. A start with
    // no screen reader does not load the COM runtime or the accessibility
    // service at all. The service is a COM object of a single-threaded
    // apartment, which this, the window's thread, enters here.
    if (m_applied || m_controls == nullptr)
        return;
    m_applied = true;
    m_com.emplace(COINIT_APARTMENTTHREADED);
    const auto services = createInstance<IAccPropServices>(CLSID_AccPropServices, IID_IAccPropServices);
    if (!services)
        return;
    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        const layout::ControlRow& row = layout::kControls[n];
        if (row.accessibleName == nullptr)
            continue; // a label speaks its caption
        const std::wstring name = wideText(spoken::spokenText(row.accessibleName, m_greek));
        const std::wstring description = wideText(spoken::spokenText(row.accessibleDescription, m_greek));
        const HWND control = (*m_controls)[n];
        services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
        services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION, description.c_str());
    }
}

void AccessibleNames::seeControlMessage(HWND control, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    } else if (message == WM_GETOBJECT) {
        if (auto* texts = reinterpret_cast<AccessibleNames*>(GetWindowLongPtrW(control, GWLP_USERDATA)))
            texts->applyOnce();
    }
}

} // namespace win32
