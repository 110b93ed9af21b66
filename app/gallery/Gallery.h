#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"

// The widget gallery: a list of demo pages, each showing one widget of the kit at work. A page
// is the template Prefabs/Gallery/NAME.json, whose objects carry the widget and a demo component
// (app/gallery/) that fills it and answers its buttons. `pipe-puzzle --gallery` opens the list,
// `--gallery-page NAME` one page; a page's Back button returns to the list.
//
// A new page: its template, its demo component, and one AddPage line in GalleryPages.cpp.
class Gallery {
public:
    static constexpr const char* kIndexScene = "Gallery";
    static constexpr const char* kTemplateFolder = "Prefabs/Gallery/";

    // Registers the demo component type under `demoType` (the name its template uses) and adds
    // the page to the list.
    template <class Demo>
    static void AddPage(const std::string& name, const std::string& demoType) {
        engine::ComponentRegistry::Register<Demo>(demoType);
        AddPage(name);
    }
    // A page whose template needs no demo component of its own.
    static void AddPage(const std::string& name);
    // Every page of the gallery and their demo components; safe to call more than once.
    static void RegisterPages();

    // Page names in list order.
    static std::vector<std::string> PageNames();
    static bool HasPage(const std::string& name);

    // Replaces the current scene by the page list, or by one page (false when there is no such
    // page). During a frame the load happens at its end.
    static void LoadIndex();
    static bool LoadPage(const std::string& name);

    // The scenes' objects, for Scene::Load: the page list, and one page with its Back button.
    static void BuildIndex();
    static void BuildPage(const std::string& name);
};
