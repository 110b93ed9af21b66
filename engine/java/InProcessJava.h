#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaEnvironment.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaValue.h"

namespace engine {

// Methods and fields of one class or object of the in-process Java side, found as JNI finds
// them: a method by name and parameter types (the result must be assignable to the one asked
// for), a field by name and type. A constructor is the method "<init>" with a void result whose
// body returns the new object. Safe to use from several threads.
class InProcessMembers {
public:
    using Method = std::function<JavaValue(std::span<const JavaValue> args)>;
    using Field = std::function<JavaValue()>;

    void DefineMethod(std::string name, std::string signature, Method body);
    void DefineField(std::string name, std::string descriptor, Field getter);

    // Raise java.lang.NoSuchMethodError / NoSuchFieldError naming `owner` when nothing fits.
    // A body that throws something other than a JavaException is raised as
    // java.lang.RuntimeException.
    JavaValue Call(std::string_view owner, std::string_view name, std::string_view signature,
                   std::span<const JavaValue> args) const;
    JavaValue Get(std::string_view owner, std::string_view name, std::string_view descriptor) const;

private:
    struct MethodEntry {
        std::string name, signature;
        Method body;
    };
    struct FieldEntry {
        std::string name, descriptor;
        Field getter;
    };
    mutable std::mutex lock_;
    std::vector<MethodEntry> methods_;
    std::vector<FieldEntry> fields_;
};

// An object of the in-process Java side, of class `className`, with its own instance members.
class InProcessObject : public JavaObject {
public:
    explicit InProcessObject(std::string className) : className_(std::move(className)) {}

    std::string javaClassName() const override { return className_; }
    InProcessMembers& members() { return members_; }
    const InProcessMembers& members() const { return members_; }

private:
    std::string className_;
    InProcessMembers members_;
};

// A Java side that lives in this process: classes and objects written in C++ that answer as the
// Java code would. The desktop uses it for the stand-ins of native libraries; tests use it to
// build exactly the Java side they need. Calls run on the calling thread.
class InProcessJava : public JavaEnvironment {
public:
    // The members of a class, created on first use. Define its methods and fields through it.
    InProcessMembers& DefineClass(const std::string& className);
    void RemoveClass(std::string_view className);
    bool HasClass(std::string_view className) const;

    JavaValue CallStaticMethod(std::string_view className, std::string_view method,
                               std::string_view signature, std::span<const JavaValue> args) override;
    JavaValue GetStaticField(std::string_view className, std::string_view field,
                             std::string_view descriptor) override;
    // Runs the class's method "<init>" of that signature; its body returns the new object.
    JavaValue NewObject(std::string_view className, std::string_view signature,
                        std::span<const JavaValue> args) override;
    JavaValue CallMethod(const std::shared_ptr<JavaObject>& target, std::string_view method,
                         std::string_view signature, std::span<const JavaValue> args) override;
    JavaValue GetField(const std::shared_ptr<JavaObject>& target, std::string_view field,
                       std::string_view descriptor) override;

private:
    std::shared_ptr<InProcessMembers> Find(std::string_view className) const;
    static const InProcessObject& Target(const std::shared_ptr<JavaObject>& target, std::string_view member);

    mutable std::shared_mutex lock_;
    std::map<std::string, std::shared_ptr<InProcessMembers>, std::less<>> classes_;
};

}  // namespace engine
