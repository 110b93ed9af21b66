// The gallery's pages, in list order.
#include "app/gallery/CarouselDemo.h"
#include "app/gallery/FrameAnimatorDemo.h"
#include "app/gallery/Gallery.h"
#include "app/gallery/HollowOutMaskDemo.h"
#include "app/gallery/PinchZoomDemo.h"
#include "app/gallery/ScratchCardDemo.h"
#include "app/gallery/ScrollViewDemo.h"
#include "app/gallery/SequencerDemo.h"
#include "app/gallery/TablesDemo.h"

// The order of these calls is the order of the page list. Each first argument must match a
// template file under the gallery's template folder, and the second the type name that template
// uses for its demo component.
void Gallery::RegisterPages() {
    AddPage<ScrollViewDemo>("ScrollList", "ScrollViewDemo");
    AddPage("LoopList");
    AddPage("GridList");
    AddPage<CarouselDemo>("Carousel", "CarouselDemo");
    AddPage<PinchZoomDemo>("PinchZoom", "PinchZoomDemo");
    AddPage<FrameAnimatorDemo>("FrameAnimation", "FrameAnimatorDemo");
    AddPage("ImageWithHole");
    AddPage<HollowOutMaskDemo>("HollowOutMask", "HollowOutMaskDemo");
    AddPage<SequencerDemo>("Sequencer", "SequencerDemo");
    AddPage("RichText");
    AddPage<ScratchCardDemo>("ScratchCard", "ScratchCardDemo");
    AddPage<TablesDemo>("Texts", "TablesDemo");
    // Needs no type of its own: TablesDemo is registered with the Texts page above and serves the
    // level table too.
    AddPage("Levels");
}
