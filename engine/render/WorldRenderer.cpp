/*
 * Ties each renderer's place in the current RenderSystem to its own construction and destruction;
 * with no current system, both steps are skipped.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/render/RenderSystem.h"

namespace qv {

WorldRenderer::WorldRenderer() {
    if (auto* rs = RenderSystem::Current()) rs->Add(this);
}

WorldRenderer::~WorldRenderer() {
    if (auto* rs = RenderSystem::Current()) rs->Remove(this);
}

OverlayRenderer::OverlayRenderer() {
    if (auto* rs = RenderSystem::Current()) rs->Add(this);
}

OverlayRenderer::~OverlayRenderer() {
    if (auto* rs = RenderSystem::Current()) rs->Remove(this);
}

}  // namespace qv
