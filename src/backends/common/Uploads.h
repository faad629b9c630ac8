#pragma once
// What a drawing backend's texture uploads share: when an upload left unused
// for a while may go. A texture whose pixels were handed back after its
// upload (Texture::releaseAfterUpload) keeps it while it lives, so that
// showing it again never decodes it in a frame.

#include <memory>

#include "platform/Texture.h"

namespace tj {

// `lifetime` is the texture's, taken at upload; `texture` is read only
// while it lives.
inline bool uploadMayGo(const std::weak_ptr<const void>& lifetime, const Texture* texture) {
    return lifetime.expired() || texture->pixelsInMemory();
}

}  // namespace tj
