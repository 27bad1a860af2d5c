#pragma once
// The text meshes of a list's rows, made when a row first shows something: a rectangle that
// could hold very many rows costs nothing until it holds that many lines.

#include <memory>
#include <vector>

#include "gui/TextMesh.h"

class RowMeshes {
 public:
  // Row i, made with the rows before it when it does not exist yet.
  TextMesh& At(int i) {
    while (static_cast<int>(rows_.size()) <= i) rows_.push_back(std::make_unique<TextMesh>());
    return *rows_[static_cast<size_t>(i)];
  }
  // Only rows that exist.
  const TextMesh& operator[](int i) const { return *rows_[static_cast<size_t>(i)]; }
  // The first n rows that exist.
  void Draw(int n) {
    for (int i = 0; i < n && i < static_cast<int>(rows_.size()); ++i)
      rows_[static_cast<size_t>(i)]->Draw();
  }

 private:
  std::vector<std::unique_ptr<TextMesh>> rows_;
};
