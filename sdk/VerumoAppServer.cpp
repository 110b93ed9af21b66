// The SDK server endpoints of VerumoApp: server time, the three leaderboard calls and feedback.

#include <optional>
#include <string>
#include <utility>

#include "engine/base/Application.h"
#include "engine/base/Calendar.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Routine.h"
#include "sdk/Config.h"
#include "sdk/ErrorCode.h"
#include "sdk/Http.h"
#include "sdk/QovSDK.h"
#include "sdk/VerumoApp.h"

namespace VerumoSDK {
namespace {

using Reply = Http::Reply;

// Goes with code -1 when an exchange itself fails. Feedback is the exception and reports that case
// with an empty message.
constexpr char kNetworkError[] = "网络错误";
constexpr char kNoBoardData[] = "排行榜没有数据";
// Handed to Http::Post by GetServerTime; the other calls here pass kRetries instead.
constexpr int kTimeRetries = 15;
constexpr int kRetries = 5;

const char* StatusName(HttpResult status) {
    return status == HttpResult::Success ? "Success" : "Fail";
}

// Takes the base result, so the answers of all calls are logged in one form. The message is added
// after a space only when there is one, as in "SDK server answer: UploadPM Success code 1".
void LogAnswer(const char* call, const DataResult& result) {
    engine::Log::Info(std::string("SDK server answer: ") + call + " " + StatusName(result.status) + " code " +
                      std::to_string(result.code) + (result.msg.empty() ? "" : " " + result.msg));
}

// Every outcome, refusals included, ends here: the answer is logged first and then handed over. An
// unset callback is allowed, in which case the log line is the only trace of the answer.
template <class Result, class Callback>
void Report(const char* call, const Callback& callback, const Result& result) {
    LogAnswer(call, result);
    if (callback) {
        callback(result);
    }
}

// The action is taken by value so that it lives in the coroutine's own frame. A reference would
// dangle once the caller returns, which happens before the next frame resumes this routine.
engine::Routine AfterOneFrame(std::function<void()> action) {
    co_await engine::NextFrame{};
    action();
}

// A call refused before sending: Fail with ErrorCode::Empty, in the next frame, so the caller
// hears of it the same way as of an answer.
template <class Result, class Callback>
void RefuseNextFrame(const char* call, Callback callback) {
    Result result;
    result.status = HttpResult::Fail;
    result.code = ErrorCode::Empty;
    // The lambda owns copies of the callback and the result because it runs after this function
    // has returned. `call` is kept as a bare pointer, so it must point to a string that outlives
    // the frame; the callers pass literals.
    Http::GetQovSDK()->StartCoroutine(
        AfterOneFrame([call, callback = std::move(callback), result] { Report(call, callback, result); }));
}

// Works for any result type that has status, code and msg. Callers use -1 for an exchange that
// failed and ErrorCode::Unknown for an answer whose code they do not recognise.
template <class Result>
Result Failed(std::int32_t code, std::string msg) {
    Result result;
    result.status = HttpResult::Fail;
    result.code = code;
    result.msg = std::move(msg);
    return result;
}

// The reply's code; a reply without one counts as a code no call knows.
std::int32_t CodeOf(const VerumoFW::Json& reply) {
    return engine::Json::FindInt(reply, "code").value_or(ErrorCode::Unknown);
}

// Signs the parameters with the SDK's salt and sends them to `address`.
void Send(const std::string& address, std::int64_t time, Http::Params& params, int retries,
          std::optional<Http::Form> form, Http::Callback callback) {
    Http& http = Http::instance();
    // The parameters travel in the URL, while `form` is handed to Post separately and is not part
    // of what Form_to_Http receives. All parameters must therefore be added before this call.
    // `time` should be the value already placed in the "time" parameter, which is why callers read
    // the request time once and use it twice.
    const std::string url = address + http.Form_to_Http(params);
    http.Post(url, time, retries, std::move(form), std::move(callback));
}

// The common ending of GetPM and GetPMHist, which differ in what they ask for but not in how the
// answer is judged.
void ReportBoard(const char* call, const VerumoApp::PMCallback& callback, bool ok, const Reply& reply) {
    // The null test must come before the reply is dereferenced below; `ok` alone is not relied on
    // to mean there is a reply.
    if (!ok || !reply) {
        Report(call, callback, Failed<PMData>(-1, kNetworkError));
        return;
    }
    const std::int32_t code = CodeOf(*reply);
    // Both 1 and -1 are valid answers, -1 being a board without data. Any other code is replaced:
    // a reply with code 7 reaches the caller as Fail with ErrorCode::Unknown, and the 7 is not
    // passed on.
    if (code != 1 && code != -1) {
        Report(call, callback, Failed<PMData>(ErrorCode::Unknown, ""));
        return;
    }
    // The board is built from the whole reply first. Status, code and message are assigned
    // afterwards, so they replace whatever the constructor put there. An empty board is still a
    // Success, told apart by code -1 and its message.
    PMData data(*reply);
    data.status = HttpResult::Success;
    data.code = code;
    data.msg = code == 1 ? "" : kNoBoardData;
    Report(call, callback, data);
}

// The clock fields of a server-time reply; the month end is optional (one that cannot be read
// is passed over).
struct Clock {
    std::int64_t systime = 0;
    std::int64_t dend = 0;
    std::int64_t wend = 0;
    std::optional<std::int64_t> mend;
};

// False when a required field is missing or any field lies outside the calendar: from its ends
// the previous day and week ends, a day and a week before, could not be counted.
bool ReadClock(const VerumoFW::Json& reply, Clock& clock) {
    const auto systime = engine::Json::FindInt64(reply, "systime");
    const auto dend = engine::Json::FindInt64(reply, "dend");
    const auto wend = engine::Json::FindInt64(reply, "wend");
    // Written before the checks, so after a false return the clock may be partly filled and must
    // not be used.
    clock.mend = engine::Json::FindInt64(reply, "mend");
    using engine::Calendar;
    // An absent month end passes, but one that was read and lies outside the calendar rejects the
    // whole reply. The dereferences below rely on this test having turned away missing values.
    if (!Calendar::Holds(systime) || !Calendar::Holds(dend) || !Calendar::Holds(wend) ||
        (clock.mend && !Calendar::Holds(clock.mend))) {
        return false;
    }
    clock.systime = *systime;
    clock.dend = *dend;
    clock.wend = *wend;
    return true;
}

}  // namespace

// Asks the server for its clock and stores the answer in the app's clock fields before reporting
// it. The reply handler captures no `this` yet writes those fields, so they are static and do not
// depend on an object staying alive during the request.
void VerumoApp::GetServerTime(DateCallback callback) {
    const std::int64_t time = Http::RequestTime();
    Http::Params params;
    params.Add("time", std::to_string(time)).Add("uid", userdata.uid).Add("pkg", engine::Application::identifier());
    Send(Config::getdate(), time, params, kTimeRetries, std::nullopt,
         [callback = std::move(callback)](bool ok, const Reply& reply) {
             Clock clock;
             // A verified reply that lacks one of the three, or holds a time outside the
             // calendar, is a failed exchange too: the clock stays as it is.
             if (!ok || !reply || !ReadClock(*reply, clock)) {
                 Report("GetServerTime", callback, Failed<DateResult>(-1, kNetworkError));
                 return;
             }
             // UploadPM compares its end time with this value, so that check is only as fresh as
             // the last good reply.
             cursertime = clock.systime;
             // The previous end is derived again only when the end moves. With dend 1700006400,
             // day_end_last becomes 1700006400 - 86400 = 1699920000.
             if (clock.dend != day_end) {
                 day_end = clock.dend;
                 day_end_last = clock.dend - 86400;
             }
             // Same rule for the week, whose length is 7 * 86400 = 604800 seconds.
             if (clock.wend != week_end) {
                 week_end = clock.wend;
                 week_end_last = clock.wend - 604800;
             }
             // Without a month end in the reply the stored one stays, and the result below then
             // carries that older value. No previous month end is derived, since months differ in
             // length.
             if (clock.mend && *clock.mend != month_end) {
                 month_end = *clock.mend;
             }
             // Filled from the stored fields rather than from the reply, so the caller sees
             // exactly what the app now holds. Status and code keep the defaults of DateResult.
             DateResult result;
             result.cursertime = cursertime;
             result.day_end = day_end;
             result.day_end_last = day_end_last;
             result.week_end = week_end;
             result.week_end_last = week_end_last;
             result.month_end = month_end;
             Report("GetServerTime", callback, result);
         });
}

void VerumoApp::UploadPM(std::int32_t pmtype, std::int64_t ceng, DataCallback callback, std::int64_t endtime,
                         const std::string& ext1, const std::string& ext2, std::int32_t pmlimit) {
    // Needs both a uid and a nickname, and an end time not before the last known server time. With
    // cursertime 1000, an endtime of 999 is refused without sending anything, while 1000 itself is
    // accepted.
    if (userdata.uid.empty() || userdata.nickname.empty() || endtime < cursertime) {
        RefuseNextFrame<DataResult>("UploadPM", std::move(callback));
        return;
    }
    const std::int64_t time = Http::RequestTime();
    Http::Params params;
    params.Add("time", std::to_string(time))
        .Add("ceng", std::to_string(ceng))
        .Add("nickname", userdata.nickname)
        .Add("pmtype", std::to_string(pmtype))
        .Add("scode", "")
        .Add("sid", userdata.uid)
        .Add("country", userdata.country)
        .Add("continent", userdata.continent)
        .Add("ext1", ext1)
        .Add("ext2", ext2)
        .Add("icon", std::to_string(userdata.icon))
        .Add("iconk", std::to_string(userdata.iconk))
        .Add("end", std::to_string(endtime))
        .Add("pmlimit", std::to_string(pmlimit))
        .Add("pkg", engine::Application::identifier());
    Send(Config::uploadpm(), time, params, kRetries, std::nullopt,
         [callback = std::move(callback)](bool ok, const Reply& reply) {
             // Without a verified reply nothing is known to be stored: a failure, not a success.
             if (!ok || !reply) {
                 Report("UploadPM", callback, Failed<DataResult>(-1, kNetworkError));
                 return;
             }
             const std::int32_t code = CodeOf(*reply);
             DataResult result;
             // Codes 1 and -1 both leave the status at its default, so a caller has to look at the
             // code to tell them apart. With -1 the server's own message is passed on, unlike the
             // board calls, which supply a fixed text. Any other code becomes Fail with
             // ErrorCode::Unknown.
             if (code == 1) {
                 result.code = 1;
             } else if (code == -1) {
                 result.code = -1;
                 result.msg = engine::Json::FindString(*reply, "msg").value_or("");
             } else {
                 result = Failed<DataResult>(ErrorCode::Unknown, "");
             }
             Report("UploadPM", callback, result);
         });
}

// Only the uid is required; an empty nickname is sent as it is. Country and continent come from
// the arguments and not from the user data, so a caller can ask for a region other than the
// player's own.
void VerumoApp::GetPM(std::int32_t pmtype, PMCallback callback, const std::string& country,
                      const std::string& continent, bool needsum, std::int32_t count, std::int32_t start,
                      std::int32_t group) {
    if (userdata.uid.empty()) {
        RefuseNextFrame<PMData>("GetPM", std::move(callback));
        return;
    }
    const std::int64_t time = Http::RequestTime();
    Http::Params params;
    params.Add("time", std::to_string(time))
        .Add("nickname", userdata.nickname)
        .Add("pmtype", std::to_string(pmtype))
        .Add("scode", "")
        .Add("country", country)
        .Add("continent", continent)
        .Add("needsum", needsum ? "1" : "0")
        .Add("count", std::to_string(count))
        .Add("start", std::to_string(start))
        .Add("sid", userdata.uid)
        .Add("group", std::to_string(group))
        .Add("pkg", engine::Application::identifier());
    Send(Config::getpm(), time, params, kRetries, std::nullopt,
         [callback = std::move(callback)](bool ok, const Reply& reply) {
             ReportBoard("GetPM", callback, ok, reply);
         });
}

// Like GetPM, with the end time of the wanted period added as "end". That time is not compared
// with the server clock, so a period already over can be asked for.
void VerumoApp::GetPMHist(std::int32_t pmtype, std::int64_t endtime, PMCallback callback,
                          const std::string& country, const std::string& continent, std::int32_t count,
                          std::int32_t start, std::int32_t group, bool needsum) {
    if (userdata.uid.empty()) {
        RefuseNextFrame<PMData>("GetPMHist", std::move(callback));
        return;
    }
    const std::int64_t time = Http::RequestTime();
    Http::Params params;
    params.Add("time", std::to_string(time))
        .Add("nickname", userdata.nickname)
        .Add("pmtype", std::to_string(pmtype))
        .Add("scode", "")
        .Add("end", std::to_string(endtime))
        .Add("country", country)
        .Add("continent", continent)
        .Add("count", std::to_string(count))
        .Add("start", std::to_string(start))
        .Add("sid", userdata.uid)
        .Add("group", std::to_string(group))
        .Add("needsum", needsum ? "1" : "0")
        .Add("pkg", engine::Application::identifier());
    Send(Config::getpmhist(), time, params, kRetries, std::nullopt,
         [callback = std::move(callback)](bool ok, const Reply& reply) {
             ReportBoard("GetPMHist", callback, ok, reply);
         });
}

void VerumoApp::Feedback(const std::string& adid, const std::string& msg, DataCallback callback) {
    // The form is still posted, with both of its data fields empty.
    Feedback(adid, msg, "", "", "", std::move(callback));
}

// Has no check of the user data, so feedback also goes out before a uid is known.
void VerumoApp::Feedback(const std::string& adid, const std::string& msg, const std::string& mail,
                         const std::string& data1, const std::string& data2, DataCallback callback) {
    const std::int64_t time = Http::RequestTime();
    Http::Params params;
    params.Add("time", std::to_string(time))
        .Add("nickname", userdata.nickname)
        .Add("scode", "")
        .Add("sid", userdata.uid)
        .Add("country", userdata.country)
        .Add("continent", userdata.continent)
        .Add("adid", adid)
        .Add("msg", msg)
        .Add("mail", mail);
    // Where the platform cannot tell the package or the version, the fields from there on stay out.
    const std::string package = engine::Application::identifier();
    // Sent only together with a package: if the package is empty, a known version is left out as
    // well.
    const std::string version = engine::Application::version();
    if (!package.empty()) {
        params.Add("pkg", package);
        if (!version.empty()) {
            params.Add("ver", version);
        }
    }
    // The two data fields go into the form, the rest into the URL parameters.
    Send(Config::feedback(), time, params, kRetries, Http::Form{{"data1", data1}, {"data2", data2}},
         [callback = std::move(callback)](bool ok, const Reply& reply) {
             DataResult result;
             if (!ok || !reply) {
                 result = Failed<DataResult>(-1, "");
             } else {
                 // Every code but 1, a missing one included, is reported as -1: a reply with code
                 // 7 arrives as -1. The status keeps its default here, so Fail marks only an
                 // exchange that did not work.
                 result.code = CodeOf(*reply) == 1 ? 1 : -1;
             }
             Report("Feedback", callback, result);
         });
}

}  // namespace VerumoSDK
