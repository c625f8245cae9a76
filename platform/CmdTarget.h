// Command routing. Each class that receives commands keeps a message map: a
// static table of (notification code, id range, handler), chained to its
// base class's table. A command travels along a route of targets (view,
// document, child frame, main frame, application); the first target whose
// table holds the id runs the handler. A command that no target on the route
// handles is shown disabled.
//
// A class adds handlers by listing them in its own table:
//
//   const MessageMap* CMyView::GetMessageMap() const
//   {
//       static const MessageMapEntry entries[] = {
//           msg::Clicked<&CMyView::OnCalculate>(IDC_CALCULATE),
//           msg::Command<&CView::OnFilePrint>(ID_FILE_PRINT),
//       };
//       static const MessageMap map{CFormView::GetMessageMap(), entries};
//       return &map;
//   }
#pragma once

#include "AfxDefs.h"
#include "Object.h"

#include <span>

class QAction;
class CCmdTarget;

// The state of one command's user-interface items (a menu item and a tool
// bar button share one action), asked of the route before they are shown.
class CCmdUI {
public:
    CCmdUI(UINT nID, QAction* pAction) : m_nID(nID), m_pAction(pAction) {}

    void Enable(bool bOn = true);
    void SetCheck(int nCheck = 1);
    void SetText(const QString& text);

    // Asks the route for the state; with no handler on the route the item is
    // disabled when bDisableIfNoHandler.
    void DoUpdate(CCmdTarget* pTarget, bool bDisableIfNoHandler);

    UINT m_nID;
    QAction* m_pAction;
    bool m_bEnableChanged = false;
};

struct MessageMapEntry {
    UINT nCode;   // CN_COMMAND (also BN_CLICKED), CBN_SELCHANGE, CN_UPDATE_COMMAND_UI
    UINT nID;     // first id
    UINT nLastID; // last id of a range, or nID
    void (*pfn)(CCmdTarget* pTarget, UINT nID, CCmdUI* pCmdUI);
};

struct MessageMap {
    const MessageMap* pBaseMap;
    std::span<const MessageMapEntry> entries;
};

namespace msg {

template <class>
struct MemberOf;
template <class T, class R, class... A>
struct MemberOf<R (T::*)(A...)> {
    using type = T;
};

// A command: menu item, tool bar button or accelerator.
template <auto Handler>
constexpr MessageMapEntry Command(UINT nID)
{
    using T = typename MemberOf<decltype(Handler)>::type;
    return {CN_COMMAND, nID, nID, [](CCmdTarget* p, UINT, CCmdUI*) { (static_cast<T*>(p)->*Handler)(); }};
}

// A range of commands; the handler receives the id.
template <auto Handler>
constexpr MessageMapEntry CommandRange(UINT nFirstID, UINT nLastID)
{
    using T = typename MemberOf<decltype(Handler)>::type;
    return {CN_COMMAND, nFirstID, nLastID,
            [](CCmdTarget* p, UINT nID, CCmdUI*) { (static_cast<T*>(p)->*Handler)(nID); }};
}

// The state of a command's items.
template <auto Handler>
constexpr MessageMapEntry UpdateCommandUI(UINT nID)
{
    using T = typename MemberOf<decltype(Handler)>::type;
    return {CN_UPDATE_COMMAND_UI, nID, nID,
            [](CCmdTarget* p, UINT, CCmdUI* pCmdUI) { (static_cast<T*>(p)->*Handler)(pCmdUI); }};
}

// A push button was clicked.
template <auto Handler>
constexpr MessageMapEntry Clicked(UINT nID)
{
    return Command<Handler>(nID);
}

// The user changed a combo box's selection.
template <auto Handler>
constexpr MessageMapEntry SelChange(UINT nID)
{
    using T = typename MemberOf<decltype(Handler)>::type;
    return {CBN_SELCHANGE, nID, nID, [](CCmdTarget* p, UINT, CCmdUI*) { (static_cast<T*>(p)->*Handler)(); }};
}

} // namespace msg

class CCmdTarget : public CObject {
public:
    static const CRuntimeClass classCCmdTarget;
    const CRuntimeClass* GetRuntimeClass() const override;

    virtual const MessageMap* GetMessageMap() const;

    // Looks for a handler of (nID, nCode) in this target's map and, unless
    // bQueryOnly, runs it. Routing classes extend this to the rest of their
    // route. Returns whether a handler was found.
    virtual bool OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI = nullptr, bool bQueryOnly = false);

protected:
    // This target's own map chain only.
    bool DispatchOwnMap(UINT nID, UINT nCode, CCmdUI* pCmdUI, bool bQueryOnly);
};
