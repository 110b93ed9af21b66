// The queue side of QovSDK, apart from the component so that code which only hands answers
// over does not pull in the component.
#include "sdk/CallbackQueue.h"
#include "sdk/QovSDK.h"

namespace VerumoSDK {
namespace {
CallbackQueue& Queue() {
    static CallbackQueue queue;
    return queue;
}
}  // namespace

void QovSDK::AddCallBack(Action action) {
    Queue().Add(std::move(action));
}
bool QovSDK::RunNextCallBack() {
    return Queue().RunOne();
}
std::size_t QovSDK::PendingCallBacks() {
    return Queue().size();
}
void QovSDK::ClearCallBacks() {
    Queue().Clear();
}

}  // namespace VerumoSDK
