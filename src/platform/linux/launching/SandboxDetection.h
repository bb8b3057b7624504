#pragma once

// Whether this process runs inside a Flatpak or Snap sandbox.
namespace SandboxDetection {
bool isSandboxed();
}
