#include "varnook/analytics/machine_profile/machine_profile.h"

namespace varnook::analytics {

namespace {
using Json = nlohmann::ordered_json;

template <typename T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json();
}

Json adapterValue(const Json& adapter, const char* key) {
  if (!adapter.is_object()) return Json();
  auto found = adapter.find(key);
  return found == adapter.end() ? Json() : *found;
}
}  // namespace

Json MachineProfile::toProperties() const {
  Json out = Json::object();
  out["machine_id"] = machineId;
  out["browser_name"] = orNull(browserName);
  out["browser_version"] = orNull(browserVersion);
  out["os_name"] = orNull(osName);
  out["os_version"] = orNull(osVersion);
  out["cpu_architecture"] = orNull(cpuArchitecture);
  out["cpu_bitness"] = orNull(cpuBitness);
  out["device_model"] = orNull(deviceModel);
  out["hardware_concurrency"] = orNull(hardwareConcurrency);
  out["device_memory_gb"] = orNull(deviceMemoryGb);
  out["js_heap_limit_mb"] = orNull(jsHeapLimitMb);
  out["gpu_renderer"] = orNull(gpuRenderer);
  out["gpu_vendor"] = orNull(gpuVendor);
  out["webgl2_supported"] = orNull(webgl2Supported);
  out["webgpu_supported"] = orNull(webgpuSupported);
  for (const char* key : {"vendor", "architecture", "device", "description"}) {
    out[std::string("webgpu_adapter_") + key] = adapterValue(webgpuAdapterInfo, key);
  }
  out["hardware_accelerated"] = orNull(hardwareAccelerated);
  out["software_rendering"] = orNull(softwareRendering);
  out["cross_origin_isolated"] = orNull(crossOriginIsolated);
  out["screen_width"] = orNull(screenWidth);
  out["screen_height"] = orNull(screenHeight);
  out["device_pixel_ratio"] = orNull(devicePixelRatio);
  out["connection_type"] = orNull(connectionType);
  out["language"] = orNull(language);
  out["user_agent"] = orNull(userAgent);
  if (extra.is_object()) {
    for (const auto& [key, value] : extra.items()) out[key] = value;
  }
  return out;
}

MachineProfile collectMachineProfile(const std::string& machineId) {
  MachineProfile profile;
  profile.machineId = machineId;
  return profile;
}

}  // namespace varnook::analytics
