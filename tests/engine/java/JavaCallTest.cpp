/*
 * Exercises calls from C++ into Java against an in-process Java side, so no JVM takes part. Tests
 * register handlers under a class name, a member name and a JNI signature, then call through
 * JavaClass and JavaInstance, which build the signature they ask for from C++ types or from a
 * named class. A member is found when that signature fits, and the result is converted back to
 * C++. The environment set through JavaEnvironment::SetCurrent is shared static state, which the
 * fixture sets and clears around its tests. Failures arrive as JavaException carrying the name of
 * a Java class.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/java/InProcessJava.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaProxy.h"

namespace {

using engine::InProcessJava;
using engine::JavaClass;
using engine::JavaEnvironment;
using engine::JavaException;
using engine::JavaValue;

// A C++ object handed to Java as an implementation of an interface. The interface name is also a
// static constant because an empty pointer has no object to ask, so the name in a signature must
// then come from the type.
class Listener : public engine::JavaProxy {
public:
    static constexpr const char* kJavaInterface = "com.example.Api$Listener";
    Listener() : JavaProxy(kJavaInterface) {}
};

// A Java side whose one class accepts any call and remembers the signature it was asked for.
class JavaCallTest : public ::testing::Test {
protected:
    // Member initialisers run before the constructor body, so java is already made here although
    // it is declared further down.
    JavaCallTest() { JavaEnvironment::SetCurrent(java); }
    // Clears the static pointer so that the next test does not start with this test's classes. It
    // also covers a test that has already set it to null.
    ~JavaCallTest() override { JavaEnvironment::SetCurrent(nullptr); }

    // GoogleTest builds a new fixture for each test, so classes defined in one test are unknown in
    // the next.
    std::shared_ptr<InProcessJava> java = std::make_shared<InProcessJava>();
};

// Defines one method per case under the expected signature, then makes the call. A signature built
// differently from the C++ types would not find the method, so both the lookup and the recorded
// text check the mapping.
TEST_F(JavaCallTest, ArgumentsAndResultsGiveTheJniSignature) {
    auto proxy = std::make_shared<Listener>();
    std::shared_ptr<Listener> noProxy;
    struct Case {
        const char* method;
        std::string signature;
        std::function<void(const JavaClass&)> call;
    };
    // Argument types give the part in brackets and the template argument gives the result, with V
    // when there is none. For case c, 320 and 50 give II, false gives Z and the two zeros give II,
    // hence (IIZII)V.
    const std::vector<Case> cases = {
        {"a", "()V", [](const JavaClass& c) { c.CallStatic("a"); }},
        {"b", "(Ljava/lang/String;Ljava/lang/String;)V",
         [](const JavaClass& c) { c.CallStatic("b", "literal", std::string("text")); }},
        {"c", "(IIZII)V", [](const JavaClass& c) { c.CallStatic("c", 320, 50, false, 0, 0); }},
        {"d", "([J)V",
         [](const JavaClass& c) {
             // A vector of 64-bit integers becomes a long array, [J, and is passed as one
             // argument.
             c.CallStatic("d", std::vector<std::int64_t>{1, 2});
         }},
        {"e", "(Ljava/lang/Object;)V", [](const JavaClass& c) { c.CallStatic("e", nullptr); }},
        {"f", "(Ljava/lang/String;ZLcom/example/Api$Listener;)V",
         [&](const JavaClass& c) { c.CallStatic("f", "key", true, proxy); }},
        // An empty proxy pointer keeps the interface type in the signature.
        {"g", "(Lcom/example/Api$Listener;)V", [&](const JavaClass& c) { c.CallStatic("g", noProxy); }},
        {"h", "(J)Z", [](const JavaClass& c) { (void)c.CallStatic<bool>("h", std::int64_t{7}); }},
        {"i", "()Ljava/lang/String;", [](const JavaClass& c) { (void)c.CallStatic<std::string>("i"); }},
        {"j", "(D)I", [](const JavaClass& c) { (void)c.CallStatic<std::int32_t>("j", 0.5); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        // The handler refers to this local, which lives for one pass of the loop. The cases use
        // different method names, so a handler runs only in the pass that registered it.
        std::string asked;
        auto& members = java->DefineClass("com.example.Api");
        // Takes the part after the closing bracket, such as Z from (J)Z. It is kept as a string so
        // that the handler can hold its own copy.
        std::string result(engine::JavaSignatureResult(k.signature));
        members.DefineMethod(k.method, k.signature,
                             [&asked, result, sig = k.signature](std::span<const JavaValue>) {
                                 asked = sig;
                                 if (result == "Z") {
                                     return JavaValue::Boolean(true);
                                 }
                                 if (result == "I") {
                                     return JavaValue::Int(1);
                                 }
                                 return result == "V" ? JavaValue() : JavaValue::String("s");
                             });
        k.call(JavaClass("com.example.Api"));
        // asked stays empty unless the handler ran, so this also shows that the call reached it.
        EXPECT_EQ(asked, k.signature);
    }
}

// Checks the way back: Java results become C++ strings and booleans. A null String cannot be held
// by std::string, so it reads as the empty text.
TEST_F(JavaCallTest, ResultsConvertAndNullTextsReadEmpty) {
    auto& api = java->DefineClass("com.example.Api");
    api.DefineMethod("name", "()Ljava/lang/String;",
                     [](std::span<const JavaValue>) { return JavaValue::NullString(); });
    // Reads the argument inside the handler, so the text crosses in both directions: "hi" goes in
    // and "hi!" comes back.
    api.DefineMethod("echo", "(Ljava/lang/String;)Ljava/lang/String;",
                     [](std::span<const JavaValue> a) { return JavaValue::String(a[0].AsString() + "!"); });
    api.DefineMethod("ready", "()Z", [](std::span<const JavaValue>) { return JavaValue::Boolean(true); });
    JavaClass c("com.example.Api");
    EXPECT_EQ(c.CallStatic<std::string>("name"), "");
    EXPECT_EQ(c.CallStatic<std::string>("echo", "hi"), "hi!");
    EXPECT_TRUE(c.CallStatic<bool>("ready"));
}

// Walks a chain of objects: a static field gives the configuration, its locale field gives another
// object, and a method on that gives the text.
TEST_F(JavaCallTest, InstanceCallsAndFieldsOfReturnedObjects) {
    auto locale = std::make_shared<engine::InProcessObject>("java.util.Locale");
    locale->members().DefineMethod("getCountry", "()Ljava/lang/String;",
                                   [](std::span<const JavaValue>) { return JavaValue::String("DE"); });
    auto config = std::make_shared<engine::InProcessObject>("android.content.res.Configuration");
    // The getter captures the shared pointer by value, so the object stays alive as long as the
    // field definition does.
    config->members().DefineField("locale", "Ljava/util/Locale;",
                                  [locale] { return JavaValue::Object(locale, "java.util.Locale"); });
    java->DefineClass("com.example.Player")
        .DefineField("config", "Landroid/content/res/Configuration;",
                     [config] { return JavaValue::Object(config, "android.content.res.Configuration"); });

    // Objects asked for as java.lang.Object match members declared with their own class.
    auto got = JavaClass("com.example.Player").GetStatic<engine::JavaInstance>("config");
    // Get<JavaInstance> names no class, so it asks for java.lang.Object and still finds the field
    // declared as java.util.Locale. The calls that take a class name are stricter, as the next
    // test shows.
    EXPECT_EQ(got.Get<engine::JavaInstance>("locale").Call<std::string>("getCountry"), "DE");
}

// Uses the variants that take a class name. The name becomes part of the requested signature, so a
// member declared with another class is not found, even when its own name matches.
TEST_F(JavaCallTest, ObjectMembersNamedByTheirClassAreAskedForWithThatExactType) {
    auto locale = std::make_shared<engine::InProcessObject>("java.util.Locale");
    auto config = std::make_shared<engine::InProcessObject>("android.content.res.Configuration");
    config->members().DefineField("locale", "Ljava/util/Locale;",
                                  [locale] { return JavaValue::Object(locale, "java.util.Locale"); });
    std::string asked;
    auto resources = std::make_shared<engine::InProcessObject>("android.content.res.Resources");
    resources->members().DefineMethod("getConfiguration", "(I)Landroid/content/res/Configuration;",
                                      [&asked, config](std::span<const JavaValue> a) {
                                          // Records the argument as text, which shows that the
                                          // handler ran and that the number arrived unchanged: 3
                                          // gives "getConfiguration 3".
                                          asked = "getConfiguration " + a[0].ToString();
                                          return JavaValue::Object(config,
                                                                   "android.content.res.Configuration");
                                      });
    java->DefineClass("com.example.Player")
        .DefineField("resources", "Landroid/content/res/Resources;",
                     [resources] { return JavaValue::Object(resources, "android.content.res.Resources"); });

    JavaClass player("com.example.Player");
    auto r = player.GetStaticObject("resources", "android.content.res.Resources");
    auto c = r.CallObject("getConfiguration", "android.content.res.Configuration", 3);
    EXPECT_EQ(asked, "getConfiguration 3");
    // Compares pointers, so the instance must refer to the very object the getter returned and not
    // to a copy.
    EXPECT_EQ(c.GetObject("locale", "java.util.Locale").object(), locale);
    // Another declared type is another member, as for JNI.
    EXPECT_THROW((void)player.GetStaticObject("resources", "android.content.res.Configuration"),
                 JavaException);
    // Method name and argument fit here and only the result class differs, which is enough for the
    // lookup to fail.
    EXPECT_THROW((void)r.CallObject("getConfiguration", "java.util.Locale", 3), JavaException);
    EXPECT_THROW((void)c.GetObject("locale", "java.lang.String"), JavaException);
    // A null object field reads as a null instance.
    java->DefineClass("com.example.Player").DefineField("none", "Landroid/app/Activity;", [] {
        return JavaValue::Null("android.app.Activity");
    });
    // player was made before this field was defined, so members are looked up at the time of the
    // call and not when the JavaClass is built.
    EXPECT_TRUE(player.GetStaticObject("none", "android.app.Activity").isNull());
}

// Runs one call per kind of failure and compares the Java class name carried by the exception.
// Callers can therefore tell a missing class, a missing member and an exception thrown by the
// method apart.
TEST_F(JavaCallTest, FailuresOnTheJavaSideAreRaisedWithTheirJavaClass) {
    auto& api = java->DefineClass("com.example.Api");
    api.DefineMethod("ok", "(Ljava/lang/String;)V", [](std::span<const JavaValue>) { return JavaValue(); });
    // The handler throws a plain C++ exception, which the caller receives as
    // java.lang.RuntimeException. The return type is spelled out because a lambda that only throws
    // would otherwise be deduced to return void.
    api.DefineMethod("boom", "()V",
                     [](std::span<const JavaValue>) -> JavaValue { throw std::runtime_error("bad"); });
    // Returning null is no failure in itself. The NullPointerException in the cases below comes
    // from the next call, made on the null instance.
    api.DefineMethod("nothing", "()Ljava/lang/Object;",
                     [](std::span<const JavaValue>) { return JavaValue::Null(); });

    struct Case {
        const char* what;
        const char* javaClass;
        std::function<void()> call;
    };
    // A wrong type is reported as a missing method, since types are part of the lookup. Passing 5
    // to ok asks for (I)V, while only (Ljava/lang/String;)V is defined.
    const std::vector<Case> cases = {
        {"missing class", "java.lang.ClassNotFoundException",
         [] { JavaClass("com.example.Missing").CallStatic("ok", "x"); }},
        {"missing method", "java.lang.NoSuchMethodError",
         [] { JavaClass("com.example.Api").CallStatic("nope"); }},
        {"wrong argument types", "java.lang.NoSuchMethodError",
         [] { JavaClass("com.example.Api").CallStatic("ok", 5); }},
        {"wrong result type", "java.lang.NoSuchMethodError",
         [] { (void)JavaClass("com.example.Api").CallStatic<bool>("ok", "x"); }},
        {"missing field", "java.lang.NoSuchFieldError",
         [] { (void)JavaClass("com.example.Api").GetStatic<std::string>("f"); }},
        {"exception thrown in Java", "java.lang.RuntimeException",
         [] { JavaClass("com.example.Api").CallStatic("boom"); }},
        {"call on a null object", "java.lang.NullPointerException",
         [] { JavaClass("com.example.Api").CallStatic<engine::JavaInstance>("nothing").Call("x"); }},
        {"no Java side at all", "java.lang.UnsatisfiedLinkError",
         [] {
             // This case has to stay last. It removes the current environment, so a case placed
             // after it would fail with UnsatisfiedLinkError whatever it meant to test.
             JavaEnvironment::SetCurrent(nullptr);
             JavaClass("com.example.Api").CallStatic("ok", "x");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        try {
            k.call();
            // Records a failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "no failure raised";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), k.javaClass);
        }
    }
}

// Fixes the text form of values: strings are quoted, with inner quotes and line breaks escaped,
// arrays stand in square brackets, and both kinds of null read as null.
TEST(JavaValueTest, LogTextShowsTypedValues) {
    std::vector<JavaValue> args = {
        JavaValue::String("a \"b\"\n"), JavaValue::Boolean(true), JavaValue::Int(-3),
        JavaValue::LongArray({1, 2}),   JavaValue::Null(),        JavaValue::NullString(),
        JavaValue::Double(0.001)};
    EXPECT_EQ(engine::JavaArgumentsText(args), "\"a \\\"b\\\"\\n\", true, -3, [1, 2], null, null, 0.001");
    // An object is shown by its class name in angle brackets, with nothing of its contents.
    EXPECT_EQ(JavaValue::Object(std::make_shared<Listener>(), Listener::kJavaInterface).ToString(),
              "<com.example.Api$Listener>");
}

TEST(JavaValueTest, WrongKindReadsRaiseClassCast) {
    // Uses try and catch so that the Java class name can be compared, which EXPECT_THROW alone
    // does not do.
    try {
        (void)JavaValue::Int(1).AsString();
        ADD_FAILURE();
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.ClassCastException");
    }
    EXPECT_EQ(JavaValue::Null().AsString(), "");  // a null reference of any type is a null text
}

}  // namespace

namespace {

// A constructor is registered as a method named <init> with result V, and New picks it by argument
// types as other calls do. Unlike a real JNI constructor, the handler itself returns the new
// object.
TEST_F(JavaCallTest, ObjectsAreMadeByTheConstructorOfTheirArgumentTypes) {
    std::vector<std::string> made;
    auto& point = java->DefineClass("com.example.Point");
    point.DefineMethod("<init>", "()V", [&made](std::span<const JavaValue>) {
        made.push_back("()");
        return JavaValue::Object(std::make_shared<engine::InProcessObject>("com.example.Point"), "java.lang.Object");
    });
    point.DefineMethod("<init>", "(ILjava/lang/String;)V", [&made](std::span<const JavaValue> a) {
        // ToString quotes strings, so the arguments 3 and p are recorded as (3, "p").
        made.push_back("(" + a[0].ToString() + ", " + a[1].ToString() + ")");
        return JavaValue::Object(std::make_shared<engine::InProcessObject>("com.example.Point"), "java.lang.Object");
    });
    point.DefineMethod("parse", "(Ljava/lang/String;)Lcom/example/Point;", [](std::span<const JavaValue>) {
        return JavaValue::Object(std::make_shared<engine::InProcessObject>("com.example.Point"), "com.example.Point");
    });

    const JavaClass cls("com.example.Point");
    EXPECT_FALSE(cls.New().isNull());
    EXPECT_FALSE(cls.New(std::int32_t{3}, "p").isNull());
    EXPECT_EQ(made, (std::vector<std::string>{"()", "(3, \"p\")"}));
    // A made object passes on declared as the parameter type it is given for.
    const auto parsed = cls.CallStaticObject("parse", "com.example.Point", "1,2");
    // As changes the declared class that goes into a signature. The next check shows that the
    // object behind it stays the same.
    EXPECT_EQ(parsed.As("com.example.Point").Descriptor(), "Lcom/example/Point;");
    EXPECT_EQ(parsed.As("com.example.Point").AsObject(), parsed.object());

    // No constructor of those types, no class, or a constructor that makes nothing: Java failures.
    EXPECT_THROW((void)cls.New(true), JavaException);
    EXPECT_THROW((void)JavaClass("com.example.Missing").New(), JavaException);
    // The handler returns an empty value in place of an object. New treats this as a failure and
    // does not hand out a null instance.
    java->DefineClass("com.example.Broken").DefineMethod("<init>", "()V", [](std::span<const JavaValue>) {
        return JavaValue();
    });
    EXPECT_THROW((void)JavaClass("com.example.Broken").New(), JavaException);
    // cls was made while an environment was set, yet New fails now, so the environment is looked
    // up at each call.
    JavaEnvironment::SetCurrent(nullptr);
    EXPECT_THROW((void)cls.New(), JavaException);
}

}  // namespace
