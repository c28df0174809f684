// The widget unit's classes in the order the unit registers them at start-up. Classes of widget families
// that are not built yet keep their place in the list as comments.
#include "widgets/register_widget_classes.h"

#include "widgets/panel.h"
#include "widgets/uv_panel.h"
#include "widgets/wide_panel.h"
#include "widgets/widget.h"

namespace Tovik {

void RegisterWidgetClasses()
{
    CPanel::GetStaticClass();
    // CMoviePanel (base CPanel)
    CUVPanel::GetStaticClass();
    CWidePanel::GetStaticClass();
    // CFrame (base CWidget)
    // CFrameDecorator (class flags 8, base CHierarchyObject)
    // CWidget and the widget components, with the widgets' hierarchy hooks.
    RegisterWidgetBaseClasses();
    // CScrollBar (base CWidget)
    // CLabel (base CBaseLabel)
    // CLoadingLabel (base CBaseLabel)
    // CVersionLabel (base CBaseLabel)
    // CButton (base CWidget)
    // CToggleButton (base CButton)
    // CRadioGroup (base CWidget)
    // CBaseProgressBar (base CWidget)
    // CProgressBar (base CBaseProgressBar)
    // CProgressScenario (base CBaseProgressBar)
    // CFader (base CPanel)
    // CEditBox (base CWidget)
    // CText (base CLabel)
    // CCommentLabel (base CLabel)
    // CBaseLabel (class flags 4, base CWidget)
    // CContextLabel (base CBaseLabel)
    // CDebugLabel (base CBaseLabel)
    // CLabelWithBackground (base CLabel)
    // CCheckbox (base CWidget)
    // CSliderElement (base CPanel)
    // CSlider (base CPanel)
    // CLipsync (base CWidget)
    // CScrollArea (base CWidget)
    // CScrollImage (base CWidget)
    // CToolBox (base CPanel)
    // CShowToolBoxAction (base CActionLogic)
    // CHideToolBoxAction (base CActionLogic)
    // CDragWidget (base CWidget)
    // CDynamicLabel (base CBaseLabel)
}

} // namespace Tovik
