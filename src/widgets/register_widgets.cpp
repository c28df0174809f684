// The widget unit's classes in the order the unit registers them at start-up. Classes of widget families
// that are not built yet keep their place in the list as comments.
#include "widgets/register_widgets.h"

#include "widgets/button.h"
#include "widgets/check_box.h"
#include "widgets/drag_widget.h"
#include "widgets/edit_box.h"
#include "widgets/fader.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/label_variants.h"
#include "widgets/lipsync.h"
#include "widgets/movie_panel.h"
#include "widgets/panel.h"
#include "widgets/progress_bar.h"
#include "widgets/radio_group.h"
#include "widgets/scroll_area.h"
#include "widgets/scroll_bar.h"
#include "widgets/scroll_image.h"
#include "widgets/slider.h"
#include "widgets/toggle_button.h"
#include "widgets/tool_box.h"
#include "widgets/uv_panel.h"
#include "widgets/wide_panel.h"
#include "widgets/widget.h"

namespace Tovik {

void RegisterWidgetsClasses()
{
    CPanel::GetStaticClass();
    CMoviePanel::GetStaticClass();
    CUVPanel::GetStaticClass();
    CWidePanel::GetStaticClass();
    CFrame::GetStaticClass();
    CFrameDecorator::GetStaticClass();
    // CWidget and the widget components, with the widgets' hierarchy hooks.
    RegisterWidgetBaseClasses();
    CScrollBar::GetStaticClass();
    CLabel::GetStaticClass();
    CLoadingLabel::GetStaticClass();
    CVersionLabel::GetStaticClass();
    CButton::GetStaticClass();
    CToggleButton::GetStaticClass();
    CRadioGroup::GetStaticClass();
    CBaseProgressBar::GetStaticClass();
    CProgressBar::GetStaticClass();
    CProgressScenario::GetStaticClass();
    CFader::GetStaticClass();
    CEditBox::GetStaticClass();
    CText::GetStaticClass();
    CCommentLabel::GetStaticClass();
    CBaseLabel::GetStaticClass();
    CContextLabel::GetStaticClass();
    CDebugLabel::GetStaticClass();
    CLabelWithBackground::GetStaticClass();
    CCheckbox::GetStaticClass();
    CSliderElement::GetStaticClass();
    CSlider::GetStaticClass();
    CLipsync::GetStaticClass();
    CScrollArea::GetStaticClass();
    CScrollImage::GetStaticClass();
    CToolBox::GetStaticClass();
    // CShowToolBoxAction (base CActionLogic)
    // CHideToolBoxAction (base CActionLogic)
    CDragWidget::GetStaticClass();
    CDynamicLabel::GetStaticClass();
}

} // namespace Tovik
