#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/java/JavaConvert.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaValue.h"

namespace engine {

// A C++ object that implements a Java interface. The other side calls its methods by name with
// Java-typed values, on threads of its own. Subclasses bind each interface method to a member
// function in their constructor; overloads are told apart by their parameter types.
//
// Invoke never lets an exception out: a method called on a foreign thread that threw would end
// the process. Failures are logged instead.
class JavaProxy : public JavaObject {
public:
    // Full name of the implemented interface ("com.example.Bridge$Listener").
    const std::string& javaInterface() const { return interface_; }
    std::string javaClassName() const override { return interface_; }

    // Runs the bound method whose name and parameter types fit `args`. Any thread; never throws.
    // The result is void for a void method (and when nothing fits, which is logged).
    JavaValue Invoke(std::string_view method, std::span<const JavaValue> args) noexcept;
    JavaValue Invoke(std::string_view method, std::initializer_list<JavaValue> args) noexcept {
        return Invoke(method, std::span<const JavaValue>(args.begin(), args.size()));
    }

    // Whether a method of that name and JNI parameter list "(...)" is bound.
    bool Implements(std::string_view method, std::string_view parameters) const;

protected:
    explicit JavaProxy(std::string interfaceName) : interface_(std::move(interfaceName)) {}

    // Binds the interface method `name` to a void member function of the subclass.
    template <class Self, class... A>
    void Bind(std::string name, void (Self::*fn)(A...)) {
        Self* self = static_cast<Self*>(this);
        std::vector<std::string> params{JavaParam<A>::descriptor...};
        methods_.push_back({std::move(name), std::move(params), [self, fn](std::span<const JavaValue> args) {
                                CallWith(self, fn, args, std::index_sequence_for<A...>{});
                            }});
    }

private:
    struct Method {
        std::string name;
        std::vector<std::string> parameters;  // JNI descriptors, in order
        std::function<void(std::span<const JavaValue>)> call;
    };

    template <class Self, class... A, size_t... I>
    static void CallWith(Self* self, void (Self::*fn)(A...), std::span<const JavaValue> args,
                         std::index_sequence<I...>) {
        (void)args;  // unused by methods without parameters
        (self->*fn)(JavaParam<A>::From(args[I])...);
    }

    const Method* Find(std::string_view name, std::span<const JavaValue> args) const;

    std::string interface_;
    std::vector<Method> methods_;  // filled by the constructor, read-only afterwards
};

}  // namespace engine
