// CObject, the root of the framework's class tree, and the runtime class records that
// let a program ask an object for its exact class name and test it against a class.
//
// A class takes part by writing DECLARE_DYNAMIC(name) in its body and
// IMPLEMENT_DYNAMIC(name, base) in one .cpp; the DYNCREATE and SERIAL forms add a
// factory so that CRuntimeClass::CreateObject can make an instance.
#pragma once

#include "platform/kernel/types.h"

class CObject;
class CArchive;
class CDumpContext;

// The record of one class. Records are constant-initialised statics, so they are valid
// before any constructor of a static object runs.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                   // 0xFFFF for classes that are not serializable
  CObject* (*m_pfnCreateObject)();  // NULL unless the class is dynamically creatable
  CRuntimeClass* m_pBaseClass;      // NULL for CObject

  // Returns a new object of this class, or NULL when the class has no factory.
  CObject* CreateObject();
  // Returns TRUE when this class is pBaseClass or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

class CObject {
 public:
  static const CRuntimeClass classCObject;
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();

  // Returns TRUE when the object's class is pClass or derives from it.
  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  // TRUE for classes declared with DECLARE_SERIAL.
  BOOL IsSerializable() const;

  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 protected:
  CObject();
};

#define QUENDEL_SCHEMA_NONE 0xFFFFu

// Like the classic macros these leave the class body in public access.
#define DECLARE_DYNAMIC(class_name)             \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define QUENDEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfn)        \
  const CRuntimeClass class_name::class##class_name = {                                 \
      #class_name, static_cast<int>(sizeof(class_name)), schema, pfn,                  \
      RUNTIME_CLASS(base_class_name)};                                                  \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  QUENDEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, QUENDEL_SCHEMA_NONE, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                     \
  CObject* class_name::CreateObject() { return new class_name; }            \
  QUENDEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, QUENDEL_SCHEMA_NONE, \
                                 class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)     \
  CObject* class_name::CreateObject() { return new class_name; } \
  QUENDEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)
