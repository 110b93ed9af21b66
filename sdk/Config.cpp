/*
 * Joins the base address from the settings with fixed paths, anew at each call. Nothing is cached,
 * and no slash is added in between.
 */
#include "sdk/Config.h"

#include "sdk/VerumoSettings.h"

namespace VerumoSDK {

std::string Config::Key() {
    return VerumoSettings::AndAdjustToken();
}

std::string Config::serverUrl() {
    return VerumoSettings::Instance().正式服地址;
}

std::string Config::getdate() {
    // Ends in a bare "?", so parameters can follow directly; the other paths already carry `act`
    // and need "&" first.
    return serverUrl() + "api/cfgdate.php?";
}

std::string Config::uploadpm() {
    return serverUrl() + "api/cfgpm.php?act=uploadpm3";
}

std::string Config::getpm() {
    return serverUrl() + "api/cfgpm.php?act=getpm2";
}

std::string Config::getpmhist() {
    return serverUrl() + "api/cfgpm.php?act=getpmhist2";
}

std::string Config::feedback() {
    return serverUrl() + "api/cfgfeedback.php?act=feedback";
}

std::string Config::log() {
    return serverUrl() + "api/cfgzsly.php?act=log";
}

std::string Config::uploadlog() {
    return serverUrl() + "api/cfgzsly.php?act=uploadlog";
}

std::string Config::setnickname() {
    // Lies directly under the base address, without the "api/" folder.
    return serverUrl() + "nickname.php?act=setnickname";
}

}  // namespace VerumoSDK
