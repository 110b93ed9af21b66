#include "engine/java/JavaEnvironment.h"

#include <mutex>
#include <utility>

#include "engine/java/JavaException.h"

namespace engine {
namespace {

struct CurrentEnvironment {
    std::mutex lock;
    std::shared_ptr<JavaEnvironment> environment;
};

CurrentEnvironment& Shared() {
    static CurrentEnvironment current;
    return current;
}

}  // namespace

std::shared_ptr<JavaEnvironment> JavaEnvironment::Current() {
    std::lock_guard<std::mutex> guard(Shared().lock);
    return Shared().environment;
}

void JavaEnvironment::SetCurrent(std::shared_ptr<JavaEnvironment> environment) {
    std::shared_ptr<JavaEnvironment> old;
    {
        std::lock_guard<std::mutex> guard(Shared().lock);
        old = std::exchange(Shared().environment, std::move(environment));
    }
    // `old` is released here, outside the lock: its destructor may call back into the bridge.
}

std::shared_ptr<JavaEnvironment> JavaEnvironment::Require() {
    auto env = Current();
    if (!env) {
        throw JavaException("java.lang.UnsatisfiedLinkError", "no Java environment is attached");
    }
    return env;
}

}  // namespace engine
