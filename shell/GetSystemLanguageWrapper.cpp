#include "shell/GetSystemLanguageWrapper.h"

#include "engine/base/Application.h"

// Phones read the locale through the platform's Java objects; the desktop build runs on a
// platform that reports its language itself.
std::string GetSystemLanguageWrapper::GetSystemLanguage_STCN() {
    return engine::Application::systemLanguage();
}

std::string GetSystemLanguageWrapper::GetSystemLanguage() {
    return engine::Application::systemLanguage();
}
