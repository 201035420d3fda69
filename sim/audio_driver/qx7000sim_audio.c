/* Stand-in for the mixer's USB audio driver, loaded by wine's ntoskrnl for tests and demos.
 *
 * A root-enumerated bus device (hardware id qx7000sim_audio_bus) creates one child PDO that
 * reports itself as the mixer's audio function (usb\vid_7a31&pid_0c05&mi_00). The child
 * registers the filters' interfaces (see child_interfaces) and answers the selector request from
 * the simulated mixer's state file. The bus device's control interface plugs and unplugs the
 * child, so that its interfaces go away and come back as with a real cable. */
#include <ntddk.h>
#include <initguid.h>

#include "qx7000sim_control.h"
#include "sim/mixer/core/selector_scan.h"

/* Two kinds of device object share one set of dispatch routines, which branch on the kind stored
   in the device extension. Plug and unplug requests only change a flag on the bus device and ask
   for its relations to be queried again; that query creates the child or stops reporting it, and
   the start or remove request that follows turns the child's interfaces on or off. Selector
   requests read the registry parameters and the state file afresh, so a changed setting needs no
   reload. DriverEntry has to build the parameters path before any of this runs. */
DEFINE_GUID(QXSIM_KSCATEGORY_AUDIO, 0x6994AD04, 0x93EF, 0x11D0, 0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96);
DEFINE_GUID(QXSIM_KSCATEGORY_RENDER, 0x65E8773E, 0x8F56, 0x11D0, 0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96);
DEFINE_GUID(QXSIM_KSCATEGORY_CAPTURE, 0x65E8773D, 0x8F56, 0x11D0, 0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96);
DEFINE_GUID(QXSIM_USB_DEVICE, 0xA5DCBF10, 0x6530, 0x11D2, 0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED);

/* The child's interfaces, as a USB audio function exposes them: the render filter the utility
 * looks for (audio + render alias "wave1"), a capture filter (no render alias) and a topology
 * filter, which it must pass over, and the USB device interface whose arrival it is told of. */
static const struct {
    /* Rows are registered, enabled and disabled in table order. The install tool counts on the USB
       device interface coming last when it decides that the mixer is fully plugged in. */
    const GUID *category;
    /* NULL means an interface without a reference string: it is registered without one and skips
       refstring_link_state. */
    const WCHAR *reference;
} child_interfaces[] = {
    {&QXSIM_KSCATEGORY_AUDIO, L"wave1"},
    {&QXSIM_KSCATEGORY_RENDER, L"wave1"},
    {&QXSIM_KSCATEGORY_AUDIO, L"wave1capture"},
    {&QXSIM_KSCATEGORY_CAPTURE, L"wave1capture"},
    {&QXSIM_KSCATEGORY_AUDIO, L"topology"},
    {&QXSIM_USB_DEVICE, NULL},
};
/* Also sizes the links and dirs arrays in EXT, so a new table row gets its slots there without
   further change. */
#define CHILD_INTERFACES (sizeof child_interfaces / sizeof child_interfaces[0])
static const GUID QXSIM_BUS = QXSIM_BUS_GUID_INIT;

/* Dispatch tests only for KIND_CHILD and treats anything else as the bus, so kind has to be set
   before a device can receive requests. */
enum { KIND_BUS = 1, KIND_CHILD = 2 };

/* One layout serves both devices. The extension is zeroed at creation, so the half that belongs to
   the other kind stays zero or NULL. */
typedef struct {
    int kind;
    /* bus */
    PDEVICE_OBJECT lower;
    /* The physical device given to add_device. Relations are invalidated on this one, while
       requests are forwarded to lower, the device that attaching returned. */
    PDEVICE_OBJECT pdo;
    PDEVICE_OBJECT child;       /* present child, reported in bus relations */
    /* The wanted state, not the reached one: the child follows at the next bus relations query. */
    BOOLEAN plugged;
    UNICODE_STRING control_link;
    ULONG child_serial;
    /* child */
    UNICODE_STRING links[CHILD_INTERFACES];
    /* Object directory handles, one per interface. NULL also means that the interface's link is
       off, which makes a repeated switch in the same direction harmless. */
    HANDLE dirs[CHILD_INTERFACES];
    /* TRUE only while all the links hold registered names; a half-finished registration leaves it
       FALSE. */
    BOOLEAN links_registered;
    /* Set once the bus no longer reports this child. Only then does a remove request delete the
       device object; otherwise the object stays and can be started again. */
    BOOLEAN reported_missing;
    ULONG serial;
    WCHAR device_name[40];
} EXT;

/* The driver's service key plus "\Parameters". Written in DriverEntry, only read afterwards, and
   freed in unload. */
static UNICODE_STRING parameters_path;

/* Returns st from its own argument so that callers can end with one statement. The request may be
   freed once it is completed, so nothing may read irp after this call. */
static NTSTATUS complete(PIRP irp, NTSTATUS st, ULONG_PTR info) {
    irp->IoStatus.Status = st;
    irp->IoStatus.Information = info;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return st;
}

/* ---- parameters and state ---------------------------------------------------------------- */

static NTSTATUS open_parameters(HANDLE *key) {
    OBJECT_ATTRIBUTES oa;
    InitializeObjectAttributes(&oa, &parameters_path, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL, NULL);
    return ZwOpenKey(key, KEY_READ, &oa);
}

/* Reads a value into buf (a KEY_VALUE_PARTIAL_INFORMATION); answers its data or NULL. */
static KEY_VALUE_PARTIAL_INFORMATION *query_value(HANDLE key, const WCHAR *name, UCHAR *buf, ULONG size) {
    UNICODE_STRING n;
    ULONG got = 0;
    RtlInitUnicodeString(&n, name);
    if (ZwQueryValueKey(key, &n, KeyValuePartialInformation, buf, size, &got) != STATUS_SUCCESS) return NULL;
    return (KEY_VALUE_PARTIAL_INFORMATION *)buf;
}

/* 0 is the normal answer and also the result when the key or value is absent or not a DWORD.
   child_ioctl gives 1 and 2 a meaning and treats other values like 0. */
static ULONG answer_mode(void) {
    HANDLE key;
    ULONG mode = 0;
    UCHAR buf[sizeof(KEY_VALUE_PARTIAL_INFORMATION) + 8];
    if (open_parameters(&key) != STATUS_SUCCESS) return 0;
    KEY_VALUE_PARTIAL_INFORMATION *v = query_value(key, L"AnswerMode", buf, sizeof buf);
    if (v && v->Type == REG_DWORD && v->DataLength == sizeof(ULONG)) mode = *(ULONG *)v->Data;
    ZwClose(key);
    return mode;
}

/* The state file's selector lines (the simulated mixer's format); channels without one answer 0. */
static void read_selectors(unsigned char positions[4]) {
    /* Both buffers come from the pool because kernel stacks are too small for 8 KB of text. State
       file content past the first 8192 bytes is not looked at. */
    enum { TEXT_SIZE = 8192, PATH_SIZE = sizeof(KEY_VALUE_PARTIAL_INFORMATION) + 1024 };
    UCHAR *pathbuf = ExAllocatePool(PagedPool, PATH_SIZE);
    char *text = ExAllocatePool(PagedPool, TEXT_SIZE);
    UNICODE_STRING path;
    HANDLE key, file;
    int i;
    /* Done before anything can fail, so each way out leaves four defined positions. */
    for (i = 0; i < 4; ++i) positions[i] = 0;
    if (!pathbuf || !text) goto done;

    RtlInitUnicodeString(&path, QXSIM_DEFAULT_STATE_FILE);
    if (open_parameters(&key) == STATUS_SUCCESS) {
        /* The size passed is one WCHAR short of the buffer, which keeps room for the terminator
           written below. Registry strings need not be terminated: 10 bytes of data put the zero at
           index 5. An empty string stored with its terminator is 2 bytes long and leaves the
           default path in place. */
        KEY_VALUE_PARTIAL_INFORMATION *v = query_value(key, L"StateFile", pathbuf, PATH_SIZE - sizeof(WCHAR));
        if (v && v->Type == REG_SZ && v->DataLength >= 2 * sizeof(WCHAR)) {
            WCHAR *s = (WCHAR *)v->Data;
            s[v->DataLength / sizeof(WCHAR)] = 0;
            /* path now points into pathbuf, which therefore must not be freed until the file has
               been opened. */
            RtlInitUnicodeString(&path, s);
        }
        ZwClose(key);
    }

    OBJECT_ATTRIBUTES oa;
    IO_STATUS_BLOCK io;
    InitializeObjectAttributes(&oa, &path, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL, NULL);
    /* Full sharing lets the file be rewritten or replaced while it is read here. Synchronous
       access makes the read finish before ZwReadFile returns, so io.Information then holds the
       byte count. The text is not terminated, and the scanner gets that count instead. */
    if (ZwCreateFile(&file, GENERIC_READ | SYNCHRONIZE, &oa, &io, NULL, FILE_ATTRIBUTE_NORMAL,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                     FILE_SYNCHRONOUS_IO_NONALERT | FILE_NON_DIRECTORY_FILE, NULL, 0) == STATUS_SUCCESS) {
        LARGE_INTEGER offset;
        offset.QuadPart = 0;
        if (ZwReadFile(file, NULL, NULL, NULL, &io, text, TEXT_SIZE, &offset, NULL) == STATUS_SUCCESS)
            qxsim_scan_selectors(text, io.Information, positions);
        ZwClose(file);
    }
done:
    if (pathbuf) ExFreePool(pathbuf);
    if (text) ExFreePool(text);
}

/* ---- the child: the mixer's audio function ----------------------------------------------- */

static void WINAPI cancel_pending(PDEVICE_OBJECT dev, PIRP irp) {
    (void)dev;
    /* The I/O manager calls this with the cancel spin lock held. It must be released, at the IRQL
       saved in the request, before the request is completed. */
    IoReleaseCancelSpinLock(irp->CancelIrql);
    complete(irp, STATUS_CANCELLED, 0);
}

/* Code and buffer size are checked before the mode, so a wrong request fails at once even in the
   mode that never answers. */
static NTSTATUS child_ioctl(PIRP irp) {
    PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
    if (s->Parameters.DeviceIoControl.IoControlCode != QXSIM_IOCTL_SELECTOR)
        return complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
    if (s->Parameters.DeviceIoControl.OutputBufferLength < 5) return complete(irp, STATUS_BUFFER_TOO_SMALL, 0);
    ULONG mode = answer_mode();
    if (mode == 1) {
        /* A driver that never answers: pending until the caller cancels it. */
        IoMarkIrpPending(irp);
        /* The request is marked pending first, because once the routine is set another thread may
           cancel and complete it. */
        IoSetCancelRoutine(irp, cancel_pending);
        /* A cancel that came before the routine was set did not call it, so the flag is checked
           afterwards. Taking the routine back is an atomic exchange: a non-NULL result means
           cancel_pending will not run and the request is completed here, NULL means cancel_pending
           completes it. Either way it is completed once. */
        if (irp->Cancel && IoSetCancelRoutine(irp, NULL)) complete(irp, STATUS_CANCELLED, 0);
        return STATUS_PENDING;
    }
    unsigned char *out = irp->AssociatedIrp.SystemBuffer;
    unsigned char positions[4];
    read_selectors(positions);
    /* Mode 2 changes only this first byte; the positions follow as usual. In mode 0, positions 2,
       0, 1, 3 give the bytes 01 02 00 01 03. */
    out[0] = mode == 2 ? 0xFF : 0x01;
    for (int i = 0; i < 4; ++i) out[1 + i] = positions[i];
    return complete(irp, STATUS_SUCCESS, 5);
}

static NTSTATUS query_id(PDEVICE_OBJECT dev, PIRP irp) {
    EXT *ext = dev->DeviceExtension;
    PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
    WCHAR buf[128];
    SIZE_T len = 0; /* characters including the terminators */
    const WCHAR *src = NULL;
    switch (s->Parameters.QueryId.IdType) {
    case BusQueryDeviceID:
        src = QXSIM_CHILD_DEVICE_ID;
        break;
    case BusQueryHardwareIDs:
        src = QXSIM_CHILD_HWID;
        break;
    case BusQueryInstanceID: {
        /* Each plug-in is a new instance, as a re-enumerated USB device, but the ids take turns
         * between two: wine's plug-and-play code keeps registry handles on the keys of every
         * instance it has seen, each plug-in adding more, so an ever-growing set of instances
         * makes every plug-in slower and the host process grow. */
        static const WCHAR prefix[] = L"7&5a1c0c05&0&";
        /* Serial 5 gives n = 1 and the digits "0001", serial 6 gives "0000". The digits are filled
           from the right, so leading zeros come by themselves. */
        ULONG n = ext->serial % 2;
        int i;
        for (i = 0; prefix[i]; ++i) buf[len++] = prefix[i];
        WCHAR digits[4];
        for (i = 3; i >= 0; --i) { digits[i] = L"0123456789"[n % 10]; n /= 10; }
        for (i = 0; i < 4; ++i) buf[len++] = digits[i];
        buf[len++] = 0;
        break;
    }
    /* An empty list of strings, written as two terminators. */
    case BusQueryCompatibleIDs:
        buf[len++] = 0;
        buf[len++] = 0;
        break;
    default:
        /* An id type not handled here keeps the status it arrived with, as expected from the
           device at the bottom of a stack. */
        return complete(irp, irp->IoStatus.Status, irp->IoStatus.Information);
    }
    if (src) {
        /* The id has to fit the 128 characters of buf with its terminator. Hardware ids are a list
           and need a second one. */
        while (src[len]) { buf[len] = src[len]; ++len; }
        buf[len++] = 0;
        if (s->Parameters.QueryId.IdType == BusQueryHardwareIDs) buf[len++] = 0;
    }
    /* The plug-and-play manager takes over this block and frees it, so it has to be pool memory
       and is not freed here. */
    WCHAR *id = ExAllocatePool(PagedPool, len * sizeof(WCHAR));
    if (!id) return complete(irp, STATUS_INSUFFICIENT_RESOURCES, 0);
    RtlCopyMemory(id, buf, len * sizeof(WCHAR));
    return complete(irp, STATUS_SUCCESS, (ULONG_PTR)id);
}

/* Wine 8's IoSetDeviceInterfaceState neither creates the symbolic link nor sets Control\Linked
 * for an interface with a reference string, so SetupAPI would not list it as present and it could
 * not be opened. Do both here. */
static void refstring_link_state(PDEVICE_OBJECT dev, const UNICODE_STRING *link, HANDLE *dir, BOOLEAN on) {
    static const WCHAR classes[] = L"\\Registry\\Machine\\System\\CurrentControlSet\\Control\\DeviceClasses\\";
    USHORT n = link->Length / sizeof(WCHAR), ref = 0, open = 0, i;
    const WCHAR *s = link->Buffer;
    for (i = 0; i < n; ++i) {
        if (s[i] == L'{' && !open) open = i;
        if (s[i] == L'\\') ref = i;
    }
    if (n < 8 || ref <= 4 || !open || open > ref) return;

    /* "\??\usb#...#{class}" is made a directory holding the links "<reference>" to the child;
     * each link keeps a handle to it, so it goes away with the last one. */
    EXT *ext = dev->DeviceExtension;
    if (on && !*dir) {
        UNICODE_STRING dir_name, target;
        OBJECT_ATTRIBUTES doa;
        /* The directory name borrows the link's buffer and is cut off by its Length alone; it has
           no terminator at that point. */
        dir_name.Buffer = (WCHAR *)s;
        dir_name.Length = dir_name.MaximumLength = ref * sizeof(WCHAR);
        /* The three audio interfaces of one child share a directory, so OBJ_OPENIF opens it when
           an earlier one has already created it. */
        InitializeObjectAttributes(&doa, &dir_name, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE | OBJ_OPENIF, NULL, NULL);
        if (NT_SUCCESS(ZwCreateDirectoryObject(dir, DIRECTORY_ALL_ACCESS, &doa))) {
            RtlInitUnicodeString(&target, ext->device_name);
            IoCreateSymbolicLink((PUNICODE_STRING)link, &target);
        } else {
            *dir = NULL;
        }
    } else if (!on && *dir) {
        /* The link goes first, while the handle still keeps the directory that its path leads
           through. */
        IoDeleteSymbolicLink((PUNICODE_STRING)link);
        ZwClose(*dir);
        *dir = NULL;
    }

    /* DeviceClasses\{class}\##?#<instance>#{class}\#<reference>\Control  Linked */
    WCHAR *key_buf = ExAllocatePool(PagedPool, sizeof classes + (n + 64) * sizeof(WCHAR));
    if (!key_buf) return;
    UNICODE_STRING key_name;
    key_name.Buffer = key_buf;
    key_name.Length = 0;
    /* The appended parts need n + (ref - open) + 10 characters besides the prefix. A class GUID in
       braces has 38, which makes n + 48 and fits in n + 64. Later changes to the key name have to
       keep this margin, since an append that does not fit is dropped. */
    key_name.MaximumLength = sizeof classes + (n + 64) * sizeof(WCHAR);
    RtlAppendUnicodeToString(&key_name, classes);
    UNICODE_STRING part;
    part.Buffer = (WCHAR *)s + open;
    part.Length = part.MaximumLength = (ref - open) * sizeof(WCHAR);
    RtlAppendUnicodeStringToString(&key_name, &part);
    RtlAppendUnicodeToString(&key_name, L"\\##?#");
    part.Buffer = (WCHAR *)s + 4;
    part.Length = part.MaximumLength = (ref - 4) * sizeof(WCHAR);
    RtlAppendUnicodeStringToString(&key_name, &part);
    RtlAppendUnicodeToString(&key_name, L"\\#");
    part.Buffer = (WCHAR *)s + ref + 1;
    part.Length = part.MaximumLength = (n - ref - 1) * sizeof(WCHAR);
    RtlAppendUnicodeStringToString(&key_name, &part);
    RtlAppendUnicodeToString(&key_name, L"\\Control");

    OBJECT_ATTRIBUTES oa;
    HANDLE key;
    InitializeObjectAttributes(&oa, &key_name, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL, NULL);
    /* Only the last key of the path is created here, so its parents must exist from the
       registration. A key created as volatile is gone after a restart and cannot leave an old
       Linked value of 1 behind. */
    if (ZwCreateKey(&key, KEY_SET_VALUE, &oa, 0, NULL, REG_OPTION_VOLATILE, NULL) == STATUS_SUCCESS) {
        UNICODE_STRING value;
        ULONG linked = on ? 1 : 0;
        RtlInitUnicodeString(&value, L"Linked");
        ZwSetValueKey(key, &value, 0, REG_DWORD, &linked, sizeof linked);
        ZwClose(key);
    }
    ExFreePool(key_buf);
}

/* Does nothing before the first successful start. Surprise removal and removal may both switch
   off; the second pass finds the directory handles already NULL and closes nothing twice. */
static void child_set_interfaces(PDEVICE_OBJECT dev, BOOLEAN on) {
    EXT *ext = dev->DeviceExtension;
    ULONG i;
    if (!ext->links_registered) return;
    for (i = 0; i < CHILD_INTERFACES; ++i) {
        IoSetDeviceInterfaceState(&ext->links[i], on);
        if (child_interfaces[i].reference) refstring_link_state(dev, &ext->links[i], &ext->dirs[i], on);
    }
}

/* Has to come after the interfaces are switched off, because that still needs the link names. */
static void child_free_links(EXT *ext) {
    ULONG i;
    if (!ext->links_registered) return;
    for (i = 0; i < CHILD_INTERFACES; ++i) RtlFreeUnicodeString(&ext->links[i]);
    ext->links_registered = FALSE;
}

static NTSTATUS child_start(PDEVICE_OBJECT dev) {
    EXT *ext = dev->DeviceExtension;
    ULONG i;
    /* The names outlive a stop or a removal of a child that is still plugged in, so a later start
       only enables them again. */
    if (!ext->links_registered) {
        for (i = 0; i < CHILD_INTERFACES; ++i) {
            UNICODE_STRING ref;
            if (child_interfaces[i].reference) RtlInitUnicodeString(&ref, child_interfaces[i].reference);
            NTSTATUS st = IoRegisterDeviceInterface(dev, child_interfaces[i].category,
                                                    child_interfaces[i].reference ? &ref : NULL, &ext->links[i]);
            /* Undoes a partial registration: if the third row fails, i is 2 and slots 1 and 0 are
               freed. The flag stays FALSE, so the next start begins anew. */
            if (st != STATUS_SUCCESS) {
                while (i--) RtlFreeUnicodeString(&ext->links[i]);
                return st;
            }
        }
        ext->links_registered = TRUE;
    }
    child_set_interfaces(dev, TRUE);
    return STATUS_SUCCESS;
}

/* The child is the bottom of its stack, so requests are completed here and not passed down. */
static NTSTATUS child_pnp(PDEVICE_OBJECT dev, PIRP irp) {
    EXT *ext = dev->DeviceExtension;
    PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
    switch (s->MinorFunction) {
    case IRP_MN_QUERY_ID:
        return query_id(dev, irp);
    case IRP_MN_START_DEVICE:
        return complete(irp, child_start(dev), 0);
    case IRP_MN_QUERY_CAPABILITIES: {
        PDEVICE_CAPABILITIES caps = s->Parameters.DeviceCapabilities.Capabilities;
        caps->Removable = TRUE;
        caps->SurpriseRemovalOK = TRUE;
        /* The instance id is unique only below this bus, so the system has to combine it with the
           parent's. RawDeviceOK below lets the child start without a function driver. */
        caps->UniqueID = FALSE;
        caps->RawDeviceOK = TRUE;
        return complete(irp, STATUS_SUCCESS, 0);
    }
    /* Only the interfaces go away here; the object has to last until the remove request. */
    case IRP_MN_SURPRISE_REMOVAL:
        child_set_interfaces(dev, FALSE);
        return complete(irp, STATUS_SUCCESS, 0);
    case IRP_MN_REMOVE_DEVICE:
        child_set_interfaces(dev, FALSE);
        if (ext->reported_missing) {
            child_free_links(ext);
            /* Completed before the device is deleted. The literal status is returned because
               neither irp nor ext may be read any more. */
            complete(irp, STATUS_SUCCESS, 0);
            IoDeleteDevice(dev);
            return STATUS_SUCCESS;
        }
        return complete(irp, STATUS_SUCCESS, 0);
    case IRP_MN_QUERY_REMOVE_DEVICE:
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_STOP_DEVICE:
        return complete(irp, STATUS_SUCCESS, 0);
    default:
        return complete(irp, irp->IoStatus.Status, irp->IoStatus.Information);
    }
}

/* ---- the bus device ---------------------------------------------------------------------- */

static NTSTATUS create_child(PDEVICE_OBJECT bus) {
    EXT *b = bus->DeviceExtension;
    PDEVICE_OBJECT child;
    /* A name of our own: the reference-string links above need a target. */
    static const WCHAR prefix[] = L"\\Device\\QX7000SimAudio";
    WCHAR name_buf[40];
    /* A new number for each attempt keeps the name clear of an earlier child whose object is not
       yet deleted. Names repeat after 10000 children. */
    ULONG serial = b->child_serial++, i, len = 0, n;
    for (i = 0; prefix[i]; ++i) name_buf[len++] = prefix[i];
    /* Takes the digits from the thousands down: serial 12 gives "0012", and 12345 gives "2345". */
    for (n = 1000; n; n /= 10) name_buf[len++] = L"0123456789"[(serial / n) % 10];
    name_buf[len] = 0;
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, name_buf);
    NTSTATUS st = IoCreateDevice(bus->DriverObject, sizeof(EXT), &name, FILE_DEVICE_KS, 0, FALSE, &child);
    if (st != STATUS_SUCCESS) return st;
    EXT *c = child->DeviceExtension;
    RtlZeroMemory(c, sizeof *c);
    c->kind = KIND_CHILD;
    c->serial = serial;
    /* len + 1 copies the terminator too, which refstring_link_state needs to measure the name. */
    RtlCopyMemory(c->device_name, name_buf, (len + 1) * sizeof(WCHAR));
    /* The system clears this flag only for devices created in DriverEntry, so it is done by hand
       here. */
    child->Flags &= ~DO_DEVICE_INITIALIZING;
    b->child = child;
    return STATUS_SUCCESS;
}

static NTSTATUS bus_relations(PDEVICE_OBJECT bus, PIRP irp) {
    EXT *b = bus->DeviceExtension;
    /* A failed creation takes the wish back, so the status request does not report a mixer that is
       absent. */
    if (b->plugged && !b->child && create_child(bus) != STATUS_SUCCESS) b->plugged = FALSE;
    /* The object is only let go here and deletes itself on its remove request. An unplug and a
       plug that both come before this query leave the same child in place. */
    if (!b->plugged && b->child) {
        ((EXT *)b->child->DeviceExtension)->reported_missing = TRUE;
        b->child = NULL;
    }
    DEVICE_RELATIONS *rel = ExAllocatePool(PagedPool, sizeof(DEVICE_RELATIONS));
    if (!rel) return STATUS_INSUFFICIENT_RESOURCES;
    rel->Count = 0;
    if (b->child) {
        /* The plug-and-play manager drops one reference for each device returned, so one is taken
           for it. It also frees the list. */
        ObReferenceObject(b->child);
        rel->Objects[rel->Count++] = b->child;
    }
    irp->IoStatus.Information = (ULONG_PTR)rel;
    return STATUS_SUCCESS;
}

/* Unlike the child, the bus device passes requests down after setting their status; only a failed
   relations query is completed here. */
static NTSTATUS bus_pnp(PDEVICE_OBJECT dev, PIRP irp) {
    EXT *ext = dev->DeviceExtension;
    PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
    NTSTATUS st;
    switch (s->MinorFunction) {
    case IRP_MN_START_DEVICE:
        IoSetDeviceInterfaceState(&ext->control_link, TRUE);
        irp->IoStatus.Status = STATUS_SUCCESS;
        /* Brings up the first child, since plugged is already TRUE when the device is added. */
        IoInvalidateDeviceRelations(ext->pdo, BusRelations);
        break;
    case IRP_MN_QUERY_DEVICE_RELATIONS:
        if (s->Parameters.QueryDeviceRelations.Type == BusRelations) {
            st = bus_relations(dev, irp);
            if (st != STATUS_SUCCESS) return complete(irp, st, 0);
            irp->IoStatus.Status = STATUS_SUCCESS;
        }
        break;
    case IRP_MN_SURPRISE_REMOVAL:
    case IRP_MN_REMOVE_DEVICE:
        IoSetDeviceInterfaceState(&ext->control_link, FALSE);
        irp->IoStatus.Status = STATUS_SUCCESS;
        if (s->MinorFunction == IRP_MN_REMOVE_DEVICE) {
            IoSkipCurrentIrpStackLocation(irp);
            /* After this call the request belongs to the lower driver, so its status is kept in
               st. Detaching and deleting come afterwards, because ext disappears with the device. */
            st = IoCallDriver(ext->lower, irp);
            IoDetachDevice(ext->lower);
            RtlFreeUnicodeString(&ext->control_link);
            IoDeleteDevice(dev);
            return st;
        }
        break;
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_QUERY_REMOVE_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_STOP_DEVICE:
        irp->IoStatus.Status = STATUS_SUCCESS;
        break;
    }
    IoSkipCurrentIrpStackLocation(irp);
    return IoCallDriver(ext->lower, irp);
}

static NTSTATUS bus_ioctl(PDEVICE_OBJECT dev, PIRP irp) {
    EXT *ext = dev->DeviceExtension;
    PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
    switch (s->Parameters.DeviceIoControl.IoControlCode) {
    case QXSIM_IOCTL_PLUG:
    case QXSIM_IOCTL_UNPLUG:
        /* Set before the invalidation, because the query it triggers reads the flag. The request
           returns without waiting for the child, which is why the tool polls for the interface
           paths. */
        ext->plugged = s->Parameters.DeviceIoControl.IoControlCode == QXSIM_IOCTL_PLUG;
        IoInvalidateDeviceRelations(ext->pdo, BusRelations);
        return complete(irp, STATUS_SUCCESS, 0);
    /* Answers the wanted state; the interfaces may still be coming or going. */
    case QXSIM_IOCTL_STATUS:
        if (s->Parameters.DeviceIoControl.OutputBufferLength < sizeof(ULONG))
            return complete(irp, STATUS_BUFFER_TOO_SMALL, 0);
        *(ULONG *)irp->AssociatedIrp.SystemBuffer = ext->plugged;
        return complete(irp, STATUS_SUCCESS, sizeof(ULONG));
    default:
        return complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
    }
}

/* ---- dispatch ---------------------------------------------------------------------------- */

static NTSTATUS WINAPI dispatch_create_close(PDEVICE_OBJECT dev, PIRP irp) {
    (void)dev;
    return complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS WINAPI dispatch_ioctl(PDEVICE_OBJECT dev, PIRP irp) {
    EXT *ext = dev->DeviceExtension;
    return ext->kind == KIND_CHILD ? child_ioctl(irp) : bus_ioctl(dev, irp);
}

static NTSTATUS WINAPI dispatch_pnp(PDEVICE_OBJECT dev, PIRP irp) {
    EXT *ext = dev->DeviceExtension;
    return ext->kind == KIND_CHILD ? child_pnp(dev, irp) : bus_pnp(dev, irp);
}

static NTSTATUS WINAPI add_device(PDRIVER_OBJECT drv, PDEVICE_OBJECT pdo) {
    PDEVICE_OBJECT fdo;
    NTSTATUS st = IoCreateDevice(drv, sizeof(EXT), NULL, FILE_DEVICE_BUS_EXTENDER, 0, FALSE, &fdo);
    if (st != STATUS_SUCCESS) return st;
    EXT *ext = fdo->DeviceExtension;
    RtlZeroMemory(ext, sizeof *ext);
    ext->kind = KIND_BUS;
    ext->pdo = pdo;
    ext->plugged = TRUE;
    /* Registered on the physical device, before attaching, so a failure needs no detach. */
    st = IoRegisterDeviceInterface(pdo, &QXSIM_BUS, NULL, &ext->control_link);
    if (st != STATUS_SUCCESS) {
        IoDeleteDevice(fdo);
        return st;
    }
    ext->lower = IoAttachDeviceToDeviceStack(fdo, pdo);
    fdo->Flags &= ~DO_DEVICE_INITIALIZING;
    return STATUS_SUCCESS;
}

static void WINAPI unload(PDRIVER_OBJECT drv) {
    (void)drv;
    RtlFreeUnicodeString(&parameters_path);
}

NTSTATUS WINAPI DriverEntry(PDRIVER_OBJECT drv, PUNICODE_STRING reg) {
    static const WCHAR suffix[] = L"\\Parameters";
    /* The suffix size counts its terminator: 11 characters and a zero make 24 bytes, of which the
       text takes 22. */
    parameters_path.MaximumLength = reg->Length + sizeof suffix;
    parameters_path.Buffer = ExAllocatePool(PagedPool, parameters_path.MaximumLength);
    if (!parameters_path.Buffer) return STATUS_INSUFFICIENT_RESOURCES;
    /* A copy is needed because the registry path passed in is not guaranteed to outlast
       DriverEntry. MaximumLength has to be set first, as it limits the copy. */
    RtlCopyUnicodeString(&parameters_path, reg);
    RtlAppendUnicodeToString(&parameters_path, suffix);

    drv->MajorFunction[IRP_MJ_CREATE] = dispatch_create_close;
    drv->MajorFunction[IRP_MJ_CLOSE] = dispatch_create_close;
    drv->MajorFunction[IRP_MJ_DEVICE_CONTROL] = dispatch_ioctl;
    drv->MajorFunction[IRP_MJ_PNP] = dispatch_pnp;
    drv->DriverExtension->AddDevice = add_device;
    drv->DriverUnload = unload;
    return STATUS_SUCCESS;
}
