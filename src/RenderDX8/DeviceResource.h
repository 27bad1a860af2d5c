#pragma once
// Objects that hold device memory and must be carried over a device reset: textures and render
// targets register with the renderer, which tells each of them before and after the reset.

class ResourceList;

class DeviceResource {
 public:
  // Before the reset: keep what must survive in system memory, then drop the device object.
  virtual void OnDeviceLost() = 0;
  // After the reset: make the device object again and put back what was kept.
  virtual void OnDeviceReset() = 0;

  // The list that holds this resource, or null when it is in none.
  ResourceList* resourceOwner() const { return owner_; }

 protected:
  DeviceResource() = default;
  virtual ~DeviceResource() = default;

 private:
  friend class RenderDx8;
  DeviceResource* prev_ = nullptr;
  DeviceResource* next_ = nullptr;
  ResourceList* owner_ = nullptr;
};

class ResourceList {
 public:
  virtual void AddResource(DeviceResource* resource) = 0;
  virtual void RemoveResource(DeviceResource* resource) = 0;

 protected:
  virtual ~ResourceList() = default;
};
