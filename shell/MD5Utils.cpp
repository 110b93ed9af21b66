#include "shell/MD5Utils.h"

#include <ios>

#include "engine/base/Log.h"
#include "engine/base/Md5.h"
#include "shell/UnicodeText.h"

bool MD5Utils::HaveModify(std::string_view curMD5, std::string_view preMD5) {
    return !UnicodeText::EqualsIgnoreCase(curMD5, preMD5);
}

std::string MD5Utils::GetMD5(std::string_view content) {
    if (content.empty()) {
        engine::Log::Error("文件内容为空");
        return {};
    }
    return engine::Md5::Hex(content);
}

std::string MD5Utils::GetMD5(std::span<const std::uint8_t> data) {
    return engine::Md5::Hex(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::string MD5Utils::GetMD5(std::istream& stream) {
    // A stream that already failed (a file that never opened) would read as no bytes and give
    // the digest of nothing, as if the file were empty.
    if (stream.fail()) {
        throw std::ios_base::failure("MD5Utils::GetMD5: the stream is not readable");
    }
    std::string bytes;
    char buffer[4096];
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(stream.gcount()));
    }
    if (stream.bad()) {
        throw std::ios_base::failure("MD5Utils::GetMD5: reading the stream failed");
    }
    // Reaching the end sets eof and fail; only the position at the end is promised, so clear them.
    stream.clear(std::ios_base::eofbit);
    return engine::Md5::Hex(bytes);
}
