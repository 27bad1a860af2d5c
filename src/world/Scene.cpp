/*
 * Builds a scene from its scene.xml and releases it again. Loading first counts the records to
 * size the arrays, then walks the root's children in file order, handing each to a reader that
 * fills the next free slot and advances the count only for records it keeps. Work that depends on
 * the whole file waits until after the walk: the scene's controller, the entry actions, the lights
 * and the shadows. File names in the XML are resolved against the stored scene path, so that is
 * set before anything else.
 */
#include "world/Scene.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "audio/SoundCallback.h"
#include "audio/SoundManager.h"
#include "core/Config.h"
#include "core/CopyCut.h"
#include "core/Math.h"
#include "core/PackStream.h"
#include "graphics/AnimatedModel.h"
#include "graphics/ShadowCasterSet.h"
#include "platform/AsciiCase.h"
#include "world/GameServices.h"
#include "world/Node.h"
#include "world/NodeFactory.h"
#include "world/ScriptExecutor.h"

namespace {

constexpr float kPi = 3.14159265f;

// "true" in any letter case sets the flag, any other value clears it, no attribute keeps it.
void ReadFlag(XmlElement element, const char* name, bool& flag) {
  const char* value = ElementAttribute(element, name);
  if (value != nullptr) flag = platform::EqualNoCase(value, "true");
}

// Node and animation names match in any letter case.
bool SameName(const char* a, const char* b) { return platform::EqualNoCase(a, b); }

}  // namespace

ObjectRecord::~ObjectRecord() { delete model; }

Scene::~Scene() {
  // A script fade still running is never going to end: its data goes back to its owner.
  if (scriptFade && scriptFadeCallback != nullptr) scriptFadeCallback->Release(scriptFadeData);
  if (snapshot != nullptr) snapshot->Release();
  delete nodeSceneNode;
  delete shadowModel;
  if (sceneController != nullptr) DeleteController(sceneController);
  if (g_SoundManager != nullptr) {
    if (music != nullptr) g_SoundManager->CloseSound(music);
    if (ambient != nullptr) g_SoundManager->CloseSound(ambient);
    if (previousAmbient != nullptr) g_SoundManager->CloseSound(previousAmbient);
  }
  delete[] objects;
  delete[] locators;
  // Only the first nodeCount slots were filled. The array is sized for every node element, and the
  // slots of nodes that could not be made hold no valid pointer.
  for (int i = 0; i < nodeCount; ++i) delete nodes[i];
  delete[] nodes;
  for (int i = 0; i < kSoundIds; ++i) {
    if (stepSounds[i] != nullptr && g_SoundManager != nullptr) {
      g_SoundManager->CloseSound(stepSounds[i]);
    }
    MemoryManager::Free(ambientNames[i]);
  }
}

bool Scene::Load(const char* scenePath) {
  CopyCut(path, sizeof(path), scenePath);
  const std::string file = std::string(path) + "\\scene.xml";
  PackStream stream;
  TiXmlDocument document;
  if (!stream.Open(file.c_str(), kStreamRead) || !LoadXmlDocument(stream, document)) return false;
  const XmlElement root = XmlDocumentRoot(document);
  // Must come before the walk: the readers store into these arrays by index and do not grow them.
  AllocateRecords(root);

  for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
    const char* name = child.Name();
    if (strcmp(name, "nodes") == 0) {
      ReadNodes(child);
    } else if (strcmp(name, "objects") == 0) {
      ReadObjects(child);
    } else if (strcmp(name, "sounds") == 0) {
      ReadSounds(child);
    } else if (strcmp(name, "locators") == 0) {
      ReadLocators(child);
    } else if (strcmp(name, "effects") == 0) {
      CopyCut(fxFolder, sizeof(fxFolder), (std::string(path) + "\\sound\\").c_str());
      FxSoundsRead(*this, child);
    } else if (strcmp(name, "particles") == 0 || strcmp(name, "atmosphere") == 0 ||
               strcmp(name, "commonfx") == 0) {
      SceneEffectsRead(*this, child);
    } else if (strcmp(name, "lights") == 0) {
      int set = 0;
      ReadIntAttribute(child, "set", set);
      // An element without a set number loads set 0, the one made current below. Numbers outside
      // the array are ignored.
      if (set >= 0 && set < kLightSets) lightSets[set].Load(child);
    } else if (strcmp(name, "start") == 0) {
      ReadStringAttribute(child, "node", startNode);
    } else if (strcmp(name, "model") == 0) {
      char modelFile[kPathSize] = {};
      ReadStringAttribute(child, "file", modelFile);
      const std::string modelPath = std::string(path) + "\\" + modelFile;
      // A later model element replaces an earlier one. When its load fails the pointer goes back
      // to null, which skips the creation of shadows below.
      delete shadowModel;
      shadowModel = new ShadowCasterSet;
      if (!shadowModel->LoadModel(modelPath.c_str())) {
        delete shadowModel;
        shadowModel = nullptr;
      }
    } else if (strcmp(name, "entry") == 0) {
      // Only parsed here. The actions run after the walk, so nodes and functions that stand later
      // in the file exist by then.
      ParseActionList(entry, child);
    } else if (strcmp(name, "functions") == 0) {
      ReadSceneFunctions(child);
    } else if (strcmp(name, "shadow") == 0) {
      float r = 255.0f, g = 255.0f, b = 255.0f;
      ReadVec3Attribute(child, "color", r, g, b);
      // The factor is 1/255, turning the file's 0 to 255 colours into 0 to 1: 51 becomes 0.2.
      // Channels start at 255, so an element without a colour gives white.
      shadowColor = {r * 0.003921569f, g * 0.003921569f, b * 0.003921569f, 1.0f};
    }
  }
  // A scene with no usable node fails here, which also guarantees nodes[0] for the entry actions
  // below.
  if (nodeCount == 0) return false;

  if (controllerFactory != nullptr) {
    controllerFactory(sceneName, nullptr, &sceneController, 0);
    if (sceneController != nullptr) ControllerOnEnter(sceneController);
  }
  // The entry actions run on behalf of the first node made, which need not be the one startNode
  // names; that name is only stored during loading.
  ExecuteActions(nodes[0], entry);

  currentLights = &lightSets[0];
  currentLights->Apply(true);

  if (shadowModel != nullptr) {
    // Without a configuration the shadow size is 512.
    const int size = g_config != nullptr ? g_config->shadowDetail : 512;
    shadows.Create(shadowModel, size, true, shadowColor.r, shadowColor.g, shadowColor.b,
                   platform::EqualNoCase(path, "level_01", 8));
  }
  CreateSnapshotTexture();
  // The projection covers 800 by 600 units, whatever size the snapshot texture got.
  MatrixOrtho(ortho, 0.0f, 0.0f, 800.0f, 600.0f, -1.0f, 1.0f);
  return true;
}

namespace {

int CountGrandchildren(XmlElement root, const char* parent, const char* child) {
  int count = 0;
  // Walks every parent element of the name, not just the first: two "objects" elements with 3 and
  // 2 objects give 5.
  for (XmlElement element = root.FirstChild(parent); element; element = element.Next(parent)) {
    for (XmlElement item = element.FirstChild(child); item; item = item.Next(child)) ++count;
  }
  return count;
}

}  // namespace

// Every nodes, objects and locators element of the file adds to the same lists, so the lists
// are sized for all of them at once.
void Scene::AllocateRecords(XmlElement root) {
  const int nodeTotal = CountGrandchildren(root, "nodes", "node");
  const int objectTotal = CountGrandchildren(root, "objects", "object");
  const int locatorTotal = CountGrandchildren(root, "locators", "locator");
  // These totals are upper limits, since nodes and objects that fail to load take no slot. A total
  // of zero allocates nothing and leaves the pointer as it was.
  if (nodeTotal > 0) nodes = new Node*[nodeTotal];
  if (objectTotal > 0) objects = new ObjectRecord[objectTotal];
  if (locatorTotal > 0) locators = new LocatorRecord[locatorTotal];
}

void Scene::CreateSnapshotTexture() {
  if (g_renderer == nullptr) return;
  // The first try and its repeat at 512 are both meant: a device may refuse a render target
  // once while it is busy with another.
  static constexpr int kTries[] = {512, 512, 256, 128};
  for (int size : kTries) {
    if (g_renderer->CreateTexture(&snapshot, size, size, kTextureRenderTarget)) {
      snapshotSize = size;
      return;
    }
  }
  // The last resort is a plain 256 texture without the render target flag. snapshotSize is set
  // only when a texture was made, so it matches the one held.
  if (g_renderer->CreateTexture(&snapshot, 256, 256, 0)) snapshotSize = 256;
}

void Scene::ReadNodes(XmlElement element) {
  for (XmlElement child = element.FirstChild("node"); child; child = child.Next("node")) {
    char nodeName[Node::kNameSize] = {};
    char file[kPathSize] = {};
    ReadStringAttribute(child, "name", nodeName);
    ReadStringAttribute(child, "file", file);
    const std::string nodePath = std::string(path) + "\\" + file;
    Node* node = CreateNode(nodeName, nodePath.c_str());
    // A node that cannot be made, such as one of a type not built, is skipped without using an
    // index. Node numbers therefore follow the nodes made, not the elements in the file.
    if (node == nullptr) continue;
    nodes[nodeCount++] = node;
    node->scene = this;
    // Points at the scene's own member, so the node sees the functions even when their element
    // comes after the nodes.
    node->sceneFunctions = &functions;
    Vector3 rot;
    ReadVec3Attribute(child, "rot", rot.x, rot.y, rot.z);
    // The file gives degrees and nodes keep radians: 90 becomes about 1.5708.
    node->SetViewAngles({rot.x * kRadiansPerDegree, rot.y * kRadiansPerDegree, rot.z * kRadiansPerDegree});
    if (controllerFactory != nullptr) {
      // The node is already in the list, with its scene, functions and view angles set, when its
      // controller is created and given its owner.
      controllerFactory(sceneName, node->name, &node->controller, 1);
      if (node->controller != nullptr) ControllerSetOwner(node->controller, node);
    }
  }
}

void Scene::ReadObjects(XmlElement element) {
  for (XmlElement child = element.FirstChild("object"); child; child = child.Next("object")) {
    ObjectRecord& record = objects[objectCount];
    if (ReadObject(child, record)) {
      ++objectCount;
    } else {
      // The slot is reused by the next object, which would keep this name if it had none of its
      // own. The name is the only field to clear, because loading the model is the only step that
      // fails and it comes before the other fields are written.
      record.name[0] = '\0';
    }
  }
}

bool Scene::ReadObject(XmlElement element, ObjectRecord& record) {
  ReadStringAttribute(element, "name", record.name);

  char file[kPathSize] = {};
  ReadStringAttribute(element, "file", file);
  std::string folder(path);
  const size_t cut = folder.rfind('\\');
  // Models are shared by the scenes of one folder, so the last part of the scene path is cut off:
  // the path "a\b" with the file "lamp" gives "a\Models\lamp".
  folder = cut == std::string::npos ? std::string() : folder.substr(0, cut);
  const std::string modelPath = folder + "\\Models\\" + file;
  AnimatedModel* model = new AnimatedModel;
  if (!model->Load(modelPath.c_str())) {
    delete model;
    return false;
  }
  record.model = model;

  bool normalize = false;
  if (ReadBoolAttribute(element, "normalize", normalize) && normalize) {
    model->GetModel().SetComputeNormals();
  }

  Vector3 pos;
  Quaternion rot;
  // Starts at one, so an object without a scale keeps its size.
  Vector3 scale{1.0f, 1.0f, 1.0f};
  ReadVec3Attribute(element, "pos", pos.x, pos.y, pos.z);
  ReadVec4Attribute(element, "rot", rot.x, rot.y, rot.z, rot.w);
  ReadVec3Attribute(element, "scale", scale.x, scale.y, scale.z);

  // The exporter writes objects facing away from the view; a half turn about y puts them
  // right unless the file says its rotation is already the scene's.
  const char* subrot = ElementAttribute(element, "subrot");
  if (subrot == nullptr || platform::EqualNoCase(subrot, "true")) {
    QuaternionMultiplyInPlace(rot, QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, kPi));
  }
  // The rotation fills the whole matrix, so the translation has to be set after it. The scale is
  // not part of this matrix; it goes to a bone of the model further down.
  model->GetModel().world = MatrixFromQuaternion(rot);
  MatrixSetTranslation(model->GetModel().world, pos);
  model->GetModel().position = pos;

  ReadFlag(element, "cover", record.cover);
  ReadFlag(element, "fullcover", record.fullCover);
  ReadFlag(element, "shadow", record.shadow);
  ReadFlag(element, "vis", record.visibleAtLoad);

  char variable[ObjectRecord::kNameSize] = {};
  if (ReadStringAttribute(element, "var", variable)) {
    record.hasVariable = true;
    // A leading "!" reverses the test and is not part of the stored name: "!open" stores "open"
    // with a false sense, showing the object while the variable is not 1.
    record.variableSense = variable[0] != '!';
    CopyCut(record.variable, sizeof(record.variable),
            record.variableSense ? variable : variable + 1);
    // The flag from the file is passed as the upper limit: the variable can hide the object but
    // cannot show one whose "vis" is false. It has to be read before this point.
    record.visible = IsObjectVisibleByVariable(record, record.visibleAtLoad);
  } else {
    record.visible = record.visibleAtLoad;
  }

  char scaleLocator[ObjectRecord::kNameSize] = {};
  ReadStringAttribute(element, "scalelocator", scaleLocator);
  model->SetScaleBone(scaleLocator, scale);

  char idle[ObjectRecord::kNameSize] = {};
  if (ReadStringAttribute(element, "idle", idle)) {
    // An idle name that matches no entry leaves -1 here. An object without the attribute keeps the
    // record's initial index instead.
    record.loopAnim = -1;
    for (int i = 0; i < model->EntryCount(); ++i) {
      if (SameName(model->EntryAt(i)->name, idle)) {
        record.loopAnim = i;
        break;
      }
    }
    // The same index is kept as the animation to return to, so both start out equal.
    record.restoreAnim = record.loopAnim;
  }
  // A loop animation that names no entry leaves the model as it loaded.
  if (model->EntryAt(record.loopAnim) != nullptr) {
    model->SetAnimationByIndex(record.loopAnim);
    model->Restart(true);
  }

  char resetLocator[ObjectRecord::kNameSize] = {};
  Matrix4 locator;
  if (ReadStringAttribute(element, "resetlocator", resetLocator) &&
      model->GetLocator(resetLocator, locator)) {
    // The inverse cancels the locator's own offset within the model, so that the position and
    // rotation from the file place the locator and not the model's origin. This needs the finished
    // world matrix, so it follows the rotation and translation. The model's position field keeps
    // the file's value.
    MatrixInverse(locator, record.resetMatrix);
    MatrixMultiply(record.resetMatrix, model->GetModel().world, model->GetModel().world);
  }

  model->RealizeMaterials();
  return true;
}

void Scene::ReadLocators(XmlElement element) {
  for (XmlElement child = element.FirstChild("locator"); child; child = child.Next("locator")) {
    // Every locator element takes a slot, even one without a name, so the count equals the number
    // of elements.
    LocatorRecord& record = locators[locatorCount++];
    ReadStringAttribute(child, "name", record.name);
    ReadVec3Attribute(child, "pos", record.position.x, record.position.y, record.position.z);
    ReadVec4Attribute(child, "rot", record.rotation.x, record.rotation.y, record.rotation.z,
                      record.rotation.w);
  }
}

void Scene::ReadSounds(XmlElement element) {
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const char* name = child.Name();
    char file[kPathSize] = {};
    ReadStringAttribute(child, "file", file);
    if (strcmp(name, "music") == 0) {
      if (music != nullptr && g_SoundManager != nullptr) g_SoundManager->CloseSound(music);
      // Music is opened streamed and steps are not. Ambient sounds are not opened here at all;
      // only their file names are kept.
      music = LoadSound(file, kSoundMusic, true);
      ReadIntAttribute(child, "delay", musicDelay);
      // The first start is put off by the same delay that is kept in musicDelay.
      nextMusicStart = musicDelay;
    } else if (strcmp(name, "ambient") == 0) {
      int id = 0;
      ReadIntAttribute(child, "id", id);
      // The first ambient sound of an id wins, and the check keeps its name from being overwritten
      // and lost. Steps work the other way: a later one closes and replaces the earlier.
      if (id < 0 || id >= kSoundIds || ambientNames[id] != nullptr) continue;
      DupStringAttribute(child, "file", ambientNames[id]);
    } else if (strcmp(name, "step") == 0) {
      int id = 0;
      ReadIntAttribute(child, "id", id);
      if (id < 0 || id >= kSoundIds) continue;
      if (stepSounds[id] != nullptr && g_SoundManager != nullptr) {
        g_SoundManager->CloseSound(stepSounds[id]);
      }
      stepSounds[id] = LoadSound(file, kSoundNoise, false);
      ReadFloatAttribute(child, "time", stepTimes[id]);
    }
  }
}

void Scene::ReadSceneFunctions(XmlElement element) {
  // One record per child, so that other children leave empty records where they stand.
  int count = 0;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) ++count;
  // Sized for all children, since the index below advances for each. With a function, another
  // element and a function, three records are made and records 0 and 2 are filled.
  functions.Allocate(count);
  int index = 0;
  for (XmlElement child = element.FirstChild(); child; child = child.Next(), ++index) {
    if (strcmp(child.Name(), "function") != 0) continue;
    ScriptFunction& function = functions[index];
    ReadStringAttribute(child, "name", function.name);
    // Names are stored without spaces, so a lookup has to use the stripped form.
    StripSpaces(function.name);
    ParseActionList(function.list, child);
  }
}

Node* Scene::FindNode(const char* name) const {
  for (int i = 0; i < nodeCount; ++i) {
    // With duplicate names the node made first is found.
    if (SameName(nodes[i]->name, name)) return nodes[i];
  }
  return nullptr;
}

bool Scene::IsObjectVisibleByVariable(const ObjectRecord& record, bool visible) const {
  if (!record.hasVariable) return visible;
  const int value = g_game != nullptr ? g_game->GetVariable(record.variable) : 0;
  // Only the value 1 counts as set. With the value 2, an object tied to "open" is hidden and one
  // tied to "!open" keeps the visibility passed in. Without a game the variable reads as 0.
  return (value == 1) == record.variableSense ? visible : false;
}

SoundChannel* Scene::LoadSound(const char* file, int category, bool streamed) const {
  // Without a sound manager the result is null, so a scene still loads, silently.
  if (g_SoundManager == nullptr) return nullptr;
  const std::string name = std::string(path) + "\\sound\\" + file;
  return g_SoundManager->OpenSound(name.c_str(), category, streamed);
}
