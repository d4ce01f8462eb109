// The object store's databases: records of typed properties, sorted and sought, shared by every
// process of the device, with change notifications posted to the windows that asked for them.
#pragma once

#include "windef.h"
#include "winerror.h"

// Object identifiers: every database and record of the store has one, unique on its volume.
using CEOID = DWORD;
using PCEOID = CEOID*;

// A volume. The object store itself is the all-zero volume.
struct CEGUID {
    DWORD Data1;
    DWORD Data2;
    DWORD Data3;
    DWORD Data4;
};
using PCEGUID = CEGUID*;
#define CREATE_SYSTEMGUID(pguid) ((pguid)->Data1 = (pguid)->Data2 = (pguid)->Data3 = (pguid)->Data4 = 0)
#define CREATE_INVALIDGUID(pguid)                                                                            \
    ((pguid)->Data1 = (pguid)->Data2 = (pguid)->Data3 = (pguid)->Data4 = 0xFFFFFFFF)
#define CHECK_SYSTEMGUID(pguid) (!((pguid)->Data1 | (pguid)->Data2 | (pguid)->Data3 | (pguid)->Data4))
#define CHECK_INVALIDGUID(pguid)                                                                             \
    (((pguid)->Data1 & (pguid)->Data2 & (pguid)->Data3 & (pguid)->Data4) == 0xFFFFFFFF)

// A property identifier: the property's number in the high word, its value type in the low word.
using CEPROPID = DWORD;
using PCEPROPID = CEPROPID*;
#define TypeFromPropID(propid) LOWORD(propid)

#define CEVT_I2 2
#define CEVT_I4 3
#define CEVT_R8 5
#define CEVT_BOOL 11
#define CEVT_UI2 18
#define CEVT_UI4 19
#define CEVT_LPWSTR 31
#define CEVT_FILETIME 64
#define CEVT_BLOB 65

struct CEBLOB {
    DWORD dwCount;
    LPBYTE lpb;
};

union CEVALUNION {
    short iVal;
    USHORT uiVal;
    LONG lVal;
    ULONG ulVal;
    FILETIME filetime;
    LPWSTR lpwstr;
    CEBLOB blob;
    BOOL boolVal;
    double dblVal;
};

// wFlags of a property value.
#define CEDB_PROPNOTFOUND 0x0100 // read: the record has no such property
#define CEDB_PROPDELETE 0x0200   // write: remove the property from the record

struct CEPROPVAL {
    CEPROPID propid;
    WORD wLenData;
    WORD wFlags;
    CEVALUNION val;
};
using PCEPROPVAL = CEPROPVAL*;

// Sort orders.
#define CEDB_MAXSORTORDER 4
#define CEDB_SORT_DESCENDING 0x00000001
#define CEDB_SORT_CASEINSENSITIVE 0x00000002
#define CEDB_SORT_UNKNOWNFIRST 0x00000004
#define CEDB_SORT_GENERICORDER 0x00000008

struct SORTORDERSPEC {
    CEPROPID propid;
    DWORD dwFlags;
};

// Databases.
#define CEDB_MAXDBASENAMELEN 32
#define CEDB_VALIDNAME 0x0001
#define CEDB_VALIDTYPE 0x0002
#define CEDB_VALIDSORTSPEC 0x0004
#define CEDB_VALIDMODTIME 0x0008
#define CEDB_VALIDDBFLAGS 0x0010
#define CEDB_VALIDCREATE (CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDSORTSPEC | CEDB_VALIDDBFLAGS)
#define CEDB_NOCOMPRESS 0x00010000

struct CEDBASEINFO {
    DWORD dwFlags;
    WCHAR szDbaseName[CEDB_MAXDBASENAMELEN];
    DWORD dwDbaseType;
    WORD wNumRecords;
    WORD wNumSortOrder;
    DWORD dwSize;
    FILETIME ftLastModified;
    SORTORDERSPEC rgSortSpecs[CEDB_MAXSORTORDER];
};
using PCEDBASEINFO = CEDBASEINFO*;

struct CEFILEINFO {
    DWORD dwAttributes;
    CEOID oidParent;
    WCHAR szFileName[MAX_PATH];
    FILETIME ftLastChanged;
    DWORD dwLength;
};

struct CEDIRINFO {
    DWORD dwAttributes;
    CEOID oidParent;
    WCHAR szDirName[MAX_PATH];
};

struct CERECORDINFO {
    CEOID oidParent;
};

#define OBJTYPE_INVALID 0
#define OBJTYPE_FILE 1
#define OBJTYPE_DIRECTORY 2
#define OBJTYPE_DATABASE 3
#define OBJTYPE_RECORD 4

struct CEOIDINFO {
    WORD wObjType;
    WORD wPad;
    union {
        CEFILEINFO infFile;
        CEDIRINFO infDirectory;
        CEDBASEINFO infDatabase;
        CERECORDINFO infRecord;
    };
};
using PCEOIDINFO = CEOIDINFO*;

// Change notifications. The request names the window that receives WM_DBNOTIFICATION; its lParam
// is a CENOTIFICATION allocated in the receiving process, freed with CeFreeNotification.
// On the device the request is 20 bytes; here handles are the host's size, so use sizeof.
#define CEDB_EXNOTIFICATION 0x00000001

struct CENOTIFYREQUEST {
    DWORD dwSize;
    HWND hwnd;
    DWORD dwFlags;
    HANDLE hHeap;
    DWORD dwParam;
};
using PCENOTIFYREQUEST = CENOTIFYREQUEST*;

struct CENOTIFICATION {
    DWORD dwSize;
    DWORD dwParam;
    UINT uType;
    CEGUID guid;
    CEOID oid;
    CEOID oidParent;
};
using PCENOTIFICATION = CENOTIFICATION*;

#define WM_DBNOTIFICATION 0x03FD

// uType of a notification (WM_USER + n).
#define DB_CEOID_CREATED 0x0401
#define DB_CEOID_DATABASE_DELETED 0x0402
#define DB_CEOID_RECORD_DELETED 0x0403
#define DB_CEOID_FILE_DELETED 0x0404
#define DB_CEOID_DIRECTORY_DELETED 0x0405
#define DB_CEOID_CHANGED 0x0406

// Open flags.
#define CEDB_AUTOINCREMENT 0x00000001

// Seek types. The value is an oid, a count or a CEPROPVAL*, so it is pointer-sized here.
#define CEDB_SEEK_CEOID 0x00000001
#define CEDB_SEEK_BEGINNING 0x00000002
#define CEDB_SEEK_END 0x00000004
#define CEDB_SEEK_CURRENT 0x00000008
#define CEDB_SEEK_VALUESMALLER 0x00000010
#define CEDB_SEEK_VALUEFIRSTEQUAL 0x00000020
#define CEDB_SEEK_VALUEGREATER 0x00000040
#define CEDB_SEEK_VALUENEXTEQUAL 0x00000080

// Read flags.
#define CEDB_ALLOWREALLOC 0x00000001

// Databases are found by name when *poid is 0. Fails with INVALID_HANDLE_VALUE and GetLastError.
HANDLE CeOpenDatabaseEx(PCEGUID volume, PCEOID oid, LPWSTR name, CEPROPID sortProperty, DWORD flags,
                        PCENOTIFYREQUEST request);
CEOID CeCreateDatabaseEx(PCEGUID volume, PCEDBASEINFO info);
BOOL CeDeleteDatabaseEx(PCEGUID volume, CEOID database);
BOOL CeSetDatabaseInfoEx(PCEGUID volume, CEOID database, PCEDBASEINFO info);
HANDLE CeFindFirstDatabaseEx(PCEGUID volume, DWORD databaseType);
CEOID CeFindNextDatabaseEx(HANDLE enumerator, PCEGUID volume);

// Returns the oid of the record reached, 0 when there is none (GetLastError tells why).
CEOID CeSeekDatabase(HANDLE database, DWORD seekType, DWORD_PTR value, LPDWORD index);
// With CEDB_ALLOWREALLOC and *buffer null the store allocates the buffer (LocalAlloc); the caller
// frees it with LocalFree. A property count of 0 reads every property of the record.
CEOID CeReadRecordPropsEx(HANDLE database, DWORD flags, LPWORD propertyCount, CEPROPID* properties,
                          LPBYTE* buffer, LPDWORD bufferBytes, HANDLE heap);
CEOID CeReadRecordProps(HANDLE database, DWORD flags, LPWORD propertyCount, CEPROPID* properties,
                        LPBYTE* buffer, LPDWORD bufferBytes);
// Record 0 creates a record; otherwise the given properties of the record are replaced.
CEOID CeWriteRecordProps(HANDLE database, CEOID record, WORD propertyCount, CEPROPVAL* values);
BOOL CeDeleteRecord(HANDLE database, CEOID record);

BOOL CeOidGetInfoEx(PCEGUID volume, CEOID oid, PCEOIDINFO info);
BOOL CeFreeNotification(PCENOTIFYREQUEST request, PCENOTIFICATION notification);
