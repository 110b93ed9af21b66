#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/java/JavaArguments.h"
#include "engine/java/JavaEnvironment.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaResult.h"

namespace engine {

// A Java class named by its full dotted name ("com.example.Bridge"). Holds no handle: the class
// is looked up by the back end at every call. Static calls take C++ arguments (see ToJava) and
// a result type R (void, bool, int32_t, int64_t, double, std::string or JavaInstance); the JNI
// signature follows from both. A Java failure is raised as a JavaException.
class JavaClass {
public:
    explicit JavaClass(std::string className) : name_(std::move(className)) {}

    const std::string& name() const { return name_; }

    template <class R = void, class... A>
    R CallStatic(std::string_view method, const A&... args) const {
        const JavaValue values[] = {JavaValue(), ToJava(args)...};
        std::span<const JavaValue> list(values + 1, sizeof...(A));
        auto env = JavaEnvironment::Require();
        return JavaResult<R>::From(
            env->CallStaticMethod(name_, method, JavaMethodSignature(list, JavaResult<R>::descriptor), list));
    }

    // A new object made by the constructor that takes these arguments (JNI's NewObject).
    template <class... A>
    JavaInstance New(const A&... args) const {
        const JavaValue values[] = {JavaValue(), ToJava(args)...};
        std::span<const JavaValue> list(values + 1, sizeof...(A));
        auto env = JavaEnvironment::Require();
        return JavaInstance(env->NewObject(name_, JavaMethodSignature(list, "V"), list).AsObject());
    }

    // A static method whose result is declared with its own class ("android.net.Uri"), found by
    // that exact type as JNI does (CallStatic<JavaInstance> asks for java.lang.Object).
    template <class... A>
    JavaInstance CallStaticObject(std::string_view method, std::string_view resultClass, const A&... args) const {
        const JavaValue values[] = {JavaValue(), ToJava(args)...};
        std::span<const JavaValue> list(values + 1, sizeof...(A));
        auto env = JavaEnvironment::Require();
        return JavaInstance(
            env->CallStaticMethod(name_, method, JavaMethodSignature(list, JavaClassDescriptor(resultClass)), list)
                .AsObject());
    }

    template <class R>
    R GetStatic(std::string_view field) const {
        return JavaResult<R>::From(
            JavaEnvironment::Require()->GetStaticField(name_, field, JavaResult<R>::descriptor));
    }

    // A static object field declared with its own class ("android.app.Activity"), found by that
    // exact type as JNI does (GetStatic<JavaInstance> asks for java.lang.Object).
    JavaInstance GetStaticObject(std::string_view field, std::string_view fieldClass) const {
        return JavaInstance(JavaEnvironment::Require()
                                ->GetStaticField(name_, field, JavaClassDescriptor(fieldClass))
                                .AsObject());
    }

private:
    std::string name_;
};

}  // namespace engine
