#include "shell/AnimatorEvent.h"

void AnimatorEvent::SetData(std::function<void(bool)> callback_, bool isRight_) {
    callBack = std::move(callback_);
    isRight = isRight_;
}

void AnimatorEvent::SetData(std::function<void()> callback_) {
    callback = std::move(callback_);
}

void AnimatorEvent::EndOfGuessing() {
    if (callBack) {
        callBack(isRight);
    }
    if (callback) {
        callback();
    }
}
