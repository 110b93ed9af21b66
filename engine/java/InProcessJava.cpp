#include "engine/java/InProcessJava.h"

#include <exception>

#include "engine/java/JavaException.h"

namespace engine {

void InProcessMembers::DefineMethod(std::string name, std::string signature, Method body) {
    std::lock_guard<std::mutex> guard(lock_);
    for (MethodEntry& m : methods_) {
        if (m.name == name && m.signature == signature) {
            m.body = std::move(body);
            return;
        }
    }
    methods_.push_back({std::move(name), std::move(signature), std::move(body)});
}

void InProcessMembers::DefineField(std::string name, std::string descriptor, Field getter) {
    std::lock_guard<std::mutex> guard(lock_);
    for (FieldEntry& f : fields_) {
        if (f.name == name) {
            f.descriptor = std::move(descriptor);
            f.getter = std::move(getter);
            return;
        }
    }
    fields_.push_back({std::move(name), std::move(descriptor), std::move(getter)});
}

JavaValue InProcessMembers::Call(std::string_view owner, std::string_view name, std::string_view signature,
                                 std::span<const JavaValue> args) const {
    Method body;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const MethodEntry& m : methods_) {
            if (m.name == name &&
                JavaSignatureParameters(m.signature) == JavaSignatureParameters(signature) &&
                JavaResultAssignable(JavaSignatureResult(signature), JavaSignatureResult(m.signature))) {
                body = m.body;
                break;
            }
        }
    }
    if (!body) {
        throw JavaException(
            "java.lang.NoSuchMethodError",
            "no method " + std::string(name) + std::string(signature) + " in " + std::string(owner));
    }
    // The body runs outside the lock: it may define members or call back into the bridge.
    try {
        return body(args);
    } catch (const JavaException&) {
        throw;
    } catch (const std::exception& e) {
        throw JavaException("java.lang.RuntimeException", e.what());
    }
}

JavaValue InProcessMembers::Get(std::string_view owner, std::string_view name,
                                std::string_view descriptor) const {
    Field getter;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const FieldEntry& f : fields_) {
            if (f.name == name && JavaResultAssignable(descriptor, f.descriptor)) {
                getter = f.getter;
                break;
            }
        }
    }
    if (!getter) {
        throw JavaException("java.lang.NoSuchFieldError", "no field " + std::string(name) + " of type " +
                                                              std::string(descriptor) + " in " +
                                                              std::string(owner));
    }
    try {
        return getter();
    } catch (const JavaException&) {
        throw;
    } catch (const std::exception& e) {
        throw JavaException("java.lang.RuntimeException", e.what());
    }
}

InProcessMembers& InProcessJava::DefineClass(const std::string& className) {
    std::unique_lock<std::shared_mutex> guard(lock_);
    auto& slot = classes_[className];
    if (!slot) {
        slot = std::make_shared<InProcessMembers>();
    }
    return *slot;
}

void InProcessJava::RemoveClass(std::string_view className) {
    std::unique_lock<std::shared_mutex> guard(lock_);
    auto it = classes_.find(className);
    if (it != classes_.end()) {
        classes_.erase(it);
    }
}

bool InProcessJava::HasClass(std::string_view className) const {
    return Find(className) != nullptr;
}

std::shared_ptr<InProcessMembers> InProcessJava::Find(std::string_view className) const {
    std::shared_lock<std::shared_mutex> guard(lock_);
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second;
}

JavaValue InProcessJava::CallStaticMethod(std::string_view className, std::string_view method,
                                          std::string_view signature, std::span<const JavaValue> args) {
    auto members = Find(className);
    if (!members) {
        throw JavaException("java.lang.ClassNotFoundException", std::string(className));
    }
    return members->Call(className, method, signature, args);
}

JavaValue InProcessJava::GetStaticField(std::string_view className, std::string_view field,
                                        std::string_view descriptor) {
    auto members = Find(className);
    if (!members) {
        throw JavaException("java.lang.ClassNotFoundException", std::string(className));
    }
    return members->Get(className, field, descriptor);
}

JavaValue InProcessJava::NewObject(std::string_view className, std::string_view signature,
                                   std::span<const JavaValue> args) {
    auto members = Find(className);
    if (!members) {
        throw JavaException("java.lang.ClassNotFoundException", std::string(className));
    }
    JavaValue made = members->Call(className, "<init>", signature, args);
    if (made.kind() != JavaKind::Object || made.isNull()) {
        throw JavaException("java.lang.InstantiationException",
                            "the constructor " + std::string(signature) + " of " + std::string(className) +
                                " made no object");
    }
    return JavaValue::Object(made.AsObject(), std::string(className));
}

const InProcessObject& InProcessJava::Target(const std::shared_ptr<JavaObject>& target,
                                             std::string_view member) {
    if (!target) {
        throw JavaException("java.lang.NullPointerException",
                            "access to " + std::string(member) + " on a null object");
    }
    auto* object = dynamic_cast<const InProcessObject*>(target.get());
    if (object == nullptr) {
        throw JavaException(
            "java.lang.NoSuchMethodError",
            std::string(member) + " on " + target->javaClassName() + ", which has no callable members");
    }
    return *object;
}

JavaValue InProcessJava::CallMethod(const std::shared_ptr<JavaObject>& target, std::string_view method,
                                    std::string_view signature, std::span<const JavaValue> args) {
    const InProcessObject& object = Target(target, method);
    return object.members().Call(object.javaClassName(), method, signature, args);
}

JavaValue InProcessJava::GetField(const std::shared_ptr<JavaObject>& target, std::string_view field,
                                  std::string_view descriptor) {
    const InProcessObject& object = Target(target, field);
    return object.members().Get(object.javaClassName(), field, descriptor);
}

}  // namespace engine
