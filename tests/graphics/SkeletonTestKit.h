#pragma once
// Skeletons for the skeleton, animated model and GL tests, written with the same writer
// ksapack uses, and the small models they pose.

#include <gtest/gtest.h>

#include <string>

#include "../../tools/ksapack/KsaWriter.h"
#include "ModelTestKit.h"
#include "graphics/Skeleton.h"

inline bool ReadSkeleton(Skeleton& skeleton, const KsaFile& source) {
  TextStream stream(WriteKsa(source));
  return skeleton.LoadFromStream(stream);
}

inline KsaFile SkeletonFromText(const std::string& text) {
  KsaFile file;
  std::string error;
  if (!KsaFromText(text, file, &error)) ADD_FAILURE() << error;
  return file;
}

inline Vector3 PositionOf(const Mesh& mesh, int v) {
  const ModelVertex& p = mesh.Vertices()[v];
  return Vector3{p.x, p.y, p.z};
}

inline Vector3 NormalOf(const Mesh& mesh, int v) {
  const ModelVertex& p = mesh.Vertices()[v];
  return Vector3{p.nx, p.ny, p.nz};
}
