#pragma once
// The platform's root class: only its virtual destructor matters.

class TObject {
 public:
  virtual ~TObject() = default;
};
