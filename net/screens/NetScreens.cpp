/*
 * Ties two screen components to the string names under which the component registry knows them.
 */
#include "net/screens/NetScreens.h"

#include "engine/core/ComponentRegistry.h"
#include "net/screens/NetworkTest.h"
#include "net/screens/demoLogin.h"

void RegisterNetScreens() {
    engine::ComponentRegistry::Register<VerumoFW::demoLogin>("demoLogin");
    engine::ComponentRegistry::Register<VerumoFW::NetworkTest>("NetworkTest");
}
