#pragma once

#include <string>

#include "net/protocol/QovFWSettings.h"

namespace VerumoFW {

// Addresses of the framework's servers, built from the settings on every read, and the signing
// salt. Every base address ends in "/"; endpoint addresses are base + path. The overloads taking
// settings compute the same from given settings; the others read QovFWSettings::Instance().
class Config {
public:
    static std::string Key();
    // Chat server address; nothing reads it.
    static std::string Chatroom();

    static std::string onlineUrl();
    static std::string mainUrl();
    static std::string serverUrl();
    static std::string orderUrl();
    static std::string staticUrl();
    static std::string onlineUrl(const QovFWSettings& s);
    static std::string mainUrl(const QovFWSettings& s);
    static std::string serverUrl(const QovFWSettings& s);
    static std::string orderUrl(const QovFWSettings& s);
    static std::string staticUrl(const QovFWSettings& s);
    // serverUrl with its first "s1" replaced by a game server's code.
    static std::string serverUrlFor(const std::string& code);
    static std::string serverUrlFor(const std::string& code, const QovFWSettings& s);
    // The SDK server's fixed base address.
    static std::string sdkBaseUrl();

    static std::string getdate();
    static std::string getlevelconfig();
    static std::string getlevel();
    static std::string savelevel();
    static std::string loadlevel();
    static std::string getversion();
    static std::string log();
    static std::string uploadlog();
    static std::string feedback();
    static std::string card_use();
    static std::string mail();
    static std::string gonggao();
    static std::string regurl();
    static std::string loginurl();
    static std::string serlisturl();
    static std::string gameexcelurl();
    static std::string huodongurl();
    static std::string addorder();
    static std::string getorderurl();
    static std::string uploadsjpm();
    static std::string getsjpm();
    static std::string getsjpmhist();
    static std::string sdkUrl();
    static std::string gamelevelurl();
};

}  // namespace VerumoFW
