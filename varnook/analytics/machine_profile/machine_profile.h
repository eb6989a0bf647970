#pragma once
// The facts about this machine sent once per user and run. The desktop client knows none of
// them beyond the machine id; every key is still sent, as null.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace varnook::analytics {

struct MachineProfile {
  std::string machineId;
  std::optional<std::string> browserName, browserVersion;
  std::optional<std::string> osName, osVersion;
  std::optional<std::string> cpuArchitecture;
  std::optional<int> cpuBitness;
  std::optional<std::string> deviceModel;
  std::optional<int> hardwareConcurrency;
  std::optional<double> deviceMemoryGb;
  std::optional<double> jsHeapLimitMb;
  std::optional<std::string> gpuRenderer, gpuVendor;
  std::optional<bool> webgl2Supported, webgpuSupported;
  // "vendor", "architecture", "device", "description".
  nlohmann::ordered_json webgpuAdapterInfo = nlohmann::ordered_json::object();
  std::optional<bool> hardwareAccelerated, softwareRendering, crossOriginIsolated;
  std::optional<int> screenWidth, screenHeight;
  std::optional<double> devicePixelRatio;
  std::optional<std::string> connectionType, language, userAgent;
  // Sent last, as they stand.
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();

  nlohmann::ordered_json toProperties() const;
};

MachineProfile collectMachineProfile(const std::string& machineId);

}  // namespace varnook::analytics
