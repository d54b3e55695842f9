#pragma once

#include "platform/framework/framework.h"

class Diskette {
 public:
  CString m_strLabel;  // the volume label the user is asked to insert
};

// Diskette labels by diskette number (the array index); missing numbers hold null.
class DisketteArray : public CPtrArray {
 public:
  ~DisketteArray() override;
  // Reads section "diskettes"; an absent section gives no labels. Numbers outside
  // 0..kMaxDiskette are ignored.
  void Load(const char* scriptPath);
  // The label of diskette `number`, or null when it has no line.
  const char* GetLabel(int number) const;

  // More diskettes than any distribution set has; guards the array against absurd keys.
  static constexpr int kMaxDiskette = 999;
};
