#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/java/JavaObject.h"
#include "engine/java/JavaValue.h"

namespace engine {

// The back end of the Java bridge, shaped after JNI: classes by full dotted name, methods by
// name and JNI signature, fields by name and type descriptor. Every operation either returns
// the Java result or raises the Java failure as a JavaException (class or member missing, or an
// exception thrown in Java). One back end is current for the process; on a desktop it is an
// in-process one (InProcessJava), on a phone it would wrap JNI.
//
// Calls may come from any thread; a back end must be safe for that.
class JavaEnvironment {
public:
    virtual ~JavaEnvironment() = default;

    virtual JavaValue CallStaticMethod(std::string_view className, std::string_view method,
                                       std::string_view signature, std::span<const JavaValue> args) = 0;
    virtual JavaValue GetStaticField(std::string_view className, std::string_view field,
                                     std::string_view descriptor) = 0;
    // A new object of the class through its constructor of that signature ("(Ljava/lang/String;)V",
    // result always V); the object comes back declared as the class.
    virtual JavaValue NewObject(std::string_view className, std::string_view signature,
                                std::span<const JavaValue> args) = 0;
    // On a null target these raise java.lang.NullPointerException.
    virtual JavaValue CallMethod(const std::shared_ptr<JavaObject>& target, std::string_view method,
                                 std::string_view signature, std::span<const JavaValue> args) = 0;
    virtual JavaValue GetField(const std::shared_ptr<JavaObject>& target, std::string_view field,
                               std::string_view descriptor) = 0;

    // The current back end; null when none is attached (every call then fails).
    static std::shared_ptr<JavaEnvironment> Current();
    static void SetCurrent(std::shared_ptr<JavaEnvironment> environment);
    // The current back end, or a JavaException when none is attached.
    static std::shared_ptr<JavaEnvironment> Require();
};

}  // namespace engine
