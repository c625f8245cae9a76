/*
 * Forms the root of command routing. Its map has no entries and no base, so the walk in
 * DispatchOwnMap ends there. DispatchOwnMap takes the first entry, from derived map to base, whose
 * code matches and whose inclusive id range holds the id. CCmdUI applies state to the shared
 * action, if there is one. DoUpdate asks for an update handler first and otherwise disables items
 * that have no command handler.
 */
#include "CmdTarget.h"

#include <QAction>

// A null factory means this class cannot be created from its runtime class.
const CRuntimeClass CCmdTarget::classCCmdTarget{"CCmdTarget", nullptr, &CObject::classCObject};

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const
{
    return &classCCmdTarget;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    static const MessageMap map{nullptr, {}};
    return &map;
}

bool CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    return DispatchOwnMap(nID, nCode, pCmdUI, bQueryOnly);
}

bool CCmdTarget::DispatchOwnMap(UINT nID, UINT nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->pBaseMap) {
        for (const MessageMapEntry& e : map->entries) {
            if (e.nCode == nCode && nID >= e.nID && nID <= e.nLastID) {
                // A query only reports that a handler exists and never runs it.
                if (!bQueryOnly)
                    e.pfn(this, nID, pCmdUI);
                return true;
            }
        }
    }
    return false;
}

void CCmdUI::Enable(bool bOn)
{
    if (m_pAction)
        m_pAction->setEnabled(bOn);
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pAction) {
        m_pAction->setCheckable(true);
        m_pAction->setChecked(nCheck != 0);
    }
}

void CCmdUI::SetText(const QString& text)
{
    if (m_pAction)
        m_pAction->setText(text);
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, bool bDisableIfNoHandler)
{
    // The flag is cleared so the code can tell whether an update handler called Enable.
    m_bEnableChanged = false;
    if (pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, false))
        return;
    // When no handler has set the state, the item is enabled exactly when some target on the route
    // has a command handler for it.
    if (bDisableIfNoHandler && !m_bEnableChanged)
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, true));
}
