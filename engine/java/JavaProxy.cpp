/*
 * Runs calls that arrive by name with Java-typed values on the member functions a subclass bound.
 * Invoke has Find pick a binding and calls it behind handlers that turn exceptions into log lines,
 * while Implements answers from a JNI parameter list, without any values.
 */
#include "engine/java/JavaProxy.h"

#include <exception>

#include "engine/base/Log.h"

namespace engine {

// Bindings are tried in the order they were bound, so when two overloads both accept the
// arguments, the earlier one wins.
const JavaProxy::Method* JavaProxy::Find(std::string_view name, std::span<const JavaValue> args) const {
    for (const Method& m : methods_) {
        if (m.name != name || m.parameters.size() != args.size()) {
            continue;
        }
        bool fits = true;
        for (size_t i = 0; i < args.size() && fits; ++i) {
            fits = JavaArgumentFits(m.parameters[i], args[i]);
        }
        if (fits) {
            return &m;
        }
    }
    return nullptr;
}

bool JavaProxy::Implements(std::string_view method, std::string_view parameters) const {
    for (const Method& m : methods_) {
        // Descriptors are joined without separators, as JNI writes them: an int and a long[] give
        // "(I[J)".
        std::string params = "(";
        for (const std::string& p : m.parameters) {
            params += p;
        }
        params += ")";
        if (m.name == method && params == parameters) {
            return true;
        }
    }
    return false;
}

JavaValue JavaProxy::Invoke(std::string_view method, std::span<const JavaValue> args) noexcept {
    try {
        const Method* m = Find(method, args);
        if (m == nullptr) {
            Log::Error("Java proxy " + interface_ + " has no method " + std::string(method) + "(" +
                       JavaArgumentsText(args) + ")");
            return {};
        }
        m->call(args);
    } catch (const std::exception& e) {
        Log::Exception("Java proxy " + interface_ + "." + std::string(method) + " failed: " + e.what());
    } catch (...) {
        Log::Exception("Java proxy " + interface_ + "." + std::string(method) + " failed");
    }
    return {};
}

}  // namespace engine
