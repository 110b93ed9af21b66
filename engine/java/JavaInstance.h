#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/java/JavaArguments.h"
#include "engine/java/JavaEnvironment.h"
#include "engine/java/JavaResult.h"

namespace engine {

// An object the other side handed back (a result or a field value): its methods can be called
// and its fields read, through the current back end. A null reference is allowed; using it
// raises java.lang.NullPointerException.
class JavaInstance {
public:
    JavaInstance() = default;
    explicit JavaInstance(std::shared_ptr<JavaObject> object) : object_(std::move(object)) {}

    bool isNull() const { return object_ == nullptr; }
    const std::shared_ptr<JavaObject>& object() const { return object_; }
    // The reference as an argument declared as `className`, the parameter type of the method
    // it is passed to ("android.net.Uri").
    JavaValue As(std::string className) const { return JavaValue::Object(object_, std::move(className)); }

    template <class R = void, class... A>
    R Call(std::string_view method, const A&... args) const {
        const JavaValue values[] = {JavaValue(), ToJava(args)...};
        std::span<const JavaValue> list(values + 1, sizeof...(A));
        auto env = JavaEnvironment::Require();
        return JavaResult<R>::From(
            env->CallMethod(object_, method, JavaMethodSignature(list, JavaResult<R>::descriptor), list));
    }

    template <class R>
    R Get(std::string_view field) const {
        return JavaResult<R>::From(
            JavaEnvironment::Require()->GetField(object_, field, JavaResult<R>::descriptor));
    }

    // An object result or field declared with its own class ("android.content.res.Resources"):
    // JNI finds a member only by its exact type, so code that may run on a phone names it.
    // Call<JavaInstance> and Get<JavaInstance> ask for java.lang.Object instead.
    template <class... A>
    JavaInstance CallObject(std::string_view method, std::string_view resultClass, const A&... args) const {
        const JavaValue values[] = {JavaValue(), ToJava(args)...};
        std::span<const JavaValue> list(values + 1, sizeof...(A));
        auto env = JavaEnvironment::Require();
        return JavaInstance(env->CallMethod(object_, method,
                                            JavaMethodSignature(list, JavaClassDescriptor(resultClass)), list)
                                .AsObject());
    }
    JavaInstance GetObject(std::string_view field, std::string_view fieldClass) const {
        return JavaInstance(
            JavaEnvironment::Require()->GetField(object_, field, JavaClassDescriptor(fieldClass)).AsObject());
    }

private:
    std::shared_ptr<JavaObject> object_;
};

template <>
struct JavaResult<JavaInstance> {
    static constexpr const char* descriptor = "Ljava/lang/Object;";
    static JavaInstance From(const JavaValue& v) { return JavaInstance(v.AsObject()); }
};

}  // namespace engine
