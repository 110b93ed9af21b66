#pragma once

#include <string>

namespace engine {

// A reference to an object on the Java side: an object the other side handed back, or a proxy
// that C++ implements (JavaProxy). Held through std::shared_ptr; a back end keeps the Java
// object alive for as long as a C++ reference to it exists.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    // Full name of the object's class; for a proxy, of the interface it implements.
    virtual std::string javaClassName() const = 0;

protected:
    JavaObject() = default;
};

}  // namespace engine
