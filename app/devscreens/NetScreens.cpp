/*
 * Ties each screen class to the component name under which a template can carry it.
 */
#include "app/devscreens/NetScreens.h"

#include "engine/core/ComponentRegistry.h"
#include "app/devscreens/NetworkTest.h"
#include "app/devscreens/demoLogin.h"

void RegisterNetScreens() {
    engine::ComponentRegistry::Register<VerumoFW::demoLogin>("demoLogin");
    engine::ComponentRegistry::Register<VerumoFW::NetworkTest>("NetworkTest");
}
