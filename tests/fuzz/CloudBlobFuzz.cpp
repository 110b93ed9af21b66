// Fuzz target: the cloud-save blob, at each of its layers: the Base64 text as received, the
// gzip stream inside it, and the key-value file inside that (wrapped here, so mutations reach
// it), down to the player record it holds. Any input is read or refused with an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Base64.h"
#include "engine/base/Gzip.h"
#include "net/CloudBlob.h"
#include "shell/PlayerData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)VerumoFW::CloudBlob::UnpackRecord<PlayerData>(bytes);
    (void)VerumoFW::CloudBlob::Unpack(engine::Base64::Encode(bytes));
    if (auto packed = engine::Gzip::Compress(bytes)) {
        (void)VerumoFW::CloudBlob::UnpackRecord<PlayerData>(engine::Base64::Encode(packed.value()));
    }
    return 0;
}
