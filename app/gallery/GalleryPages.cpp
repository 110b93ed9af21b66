// The gallery's pages, in list order.
#include "app/gallery/Gallery.h"
#include "app/gallery/PinchZoomDemo.h"

void Gallery::RegisterPages() {
    AddPage<PinchZoomDemo>("PinchZoom", "PinchZoomDemo");
}
