/*
 * Keeps four application manifest texts for the host program and finds one in two steps:
 * ManifestResourceForVersion turns a host version into a resource number, and ManifestText turns
 * that number into the text. Four texts serve five numbers, because 1010 and 1016 share one. Every
 * text holds the Common Controls token, so a manifest written from here passes
 * HasCommonControlsLine. There is no shared state; the one link between the two steps is the set
 * of numbers, which both switches must know.
 */
#include "common/manifest_texts.h"

namespace qor {
namespace {

// Excel 2007.
constexpr const char* kTextA =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"><noInherit></noInherit><assemblyIdentity processorArchitecture=\"x86\" version=\"11.0.0.0\" type=\"win32\" name=\"excel\"></assemblyIdentity><description>Microsoft Office Excel</description>\r\n"
      "  <dependency>\r\n"
      "    <dependentAssembly>\r\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.VC80.CRT\" version=\"8.0.50608.0\" processorArchitecture=\"x86\" publicKeyToken=\"1fc8b3b9a1e18e3b\"></assemblyIdentity>\r\n"
      "    </dependentAssembly>\r\n"
      "  </dependency>\r\n"
      "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
      "    <security>\r\n"
      "      <requestedPrivileges>\r\n"
      "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"></requestedExecutionLevel>\r\n"
      "      </requestedPrivileges>\r\n"
      "    </security>\r\n"
      "  </trustInfo>\r\n"
      "  <description>Common Controls version 6 for the toolbox windows</description>\r\n"
      "  <dependency>\r\n"
      "    <dependentAssembly>\r\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"X86\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"></assemblyIdentity>\r\n"
      "    </dependentAssembly>\r\n"
      "  </dependency>\r\n"
      "</assembly>";

// Excel 2010 and 2016.
constexpr const char* kTextB =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"><noInherit></noInherit><assemblyIdentity processorArchitecture=\"*\" version=\"11.0.0.0\" type=\"win32\" name=\"excel\"></assemblyIdentity><description>Microsoft Excel</description>\r\n"
      "  <dependency>\r\n"
      "    <dependentAssembly>\r\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.VC90.CRT\" version=\"9.0.30729.1\" processorArchitecture=\"x86\" publicKeyToken=\"1fc8b3b9a1e18e3b\"></assemblyIdentity>\r\n"
      "    </dependentAssembly>\r\n"
      "  </dependency>\r\n"
      "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
      "    <security>\r\n"
      "      <requestedPrivileges>\r\n"
      "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"></requestedExecutionLevel>\r\n"
      "      </requestedPrivileges>\r\n"
      "    </security>\r\n"
      "  </trustInfo>\r\n"
      "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\r\n"
      "    <application>\r\n"
      "      <supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>\r\n"
      "    </application>\r\n"
      "  </compatibility>\r\n"
      "  <asmv3:application xmlns:asmv3=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
      "    <asmv3:windowsSettings xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">\r\n"
      "      <dpiAware>true</dpiAware>\r\n"
      "    </asmv3:windowsSettings>\r\n"
      "  </asmv3:application>\r\n"
      "  <description>Common Controls version 6 for the toolbox windows</description>\r\n"
      "  <dependency>\r\n"
      "    <dependentAssembly>\r\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"X86\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"></assemblyIdentity>\r\n"
      "    </dependentAssembly>\r\n"
      "  </dependency>\r\n"
      "</assembly>";

// Excel 2013.
constexpr const char* kTextC =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
      "\t<noInherit></noInherit>\r\n"
      "\t<assemblyIdentity processorArchitecture=\"*\" version=\"11.0.0.0\" type=\"win32\" name=\"excel\"></assemblyIdentity>\r\n"
      "\t<description>Microsoft Excel</description>\r\n"
      "\t<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
      "\t\t<security>\r\n"
      "\t\t\t<requestedPrivileges>\r\n"
      "\t\t\t\t<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"></requestedExecutionLevel>\r\n"
      "\t\t\t</requestedPrivileges>\r\n"
      "\t\t</security>\r\n"
      "\t</trustInfo>\r\n"
      "\t<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\r\n"
      "\t\t<application>\r\n"
      "\t\t\t<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>\r\n"
      "\t\t</application>\r\n"
      "\t</compatibility>\r\n"
      "\t<asmv3:application xmlns:asmv3=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
      "\t\t<asmv3:windowsSettings xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">\r\n"
      "\t\t\t<dpiAware>true</dpiAware>\r\n"
      "\t\t</asmv3:windowsSettings>\r\n"
      "\t</asmv3:application>\r\n"
      "\t<dependency>\r\n"
      "\t\t<dependentAssembly>\r\n"
      "\t\t\t<assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"X86\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"></assemblyIdentity>\r\n"
      "\t\t</dependentAssembly>\r\n"
      "\t</dependency>\r\n"
      "</assembly>";

// Later versions.
constexpr const char* kTextD =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
      "\t<noInherit></noInherit>\r\n"
      "\t<assemblyIdentity processorArchitecture=\"*\" version=\"11.0.0.0\" type=\"win32\" name=\"excel\"></assemblyIdentity>\r\n"
      "\t<description>Microsoft Excel</description>\r\n"
      "\t<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
      "\t\t<security>\r\n"
      "\t\t\t<requestedPrivileges>\r\n"
      "\t\t\t\t<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"></requestedExecutionLevel>\r\n"
      "\t\t\t</requestedPrivileges>\r\n"
      "\t\t</security>\r\n"
      "\t</trustInfo>\r\n"
      "\t<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\r\n"
      "\t\t<application>\r\n"
      "\t\t\t<!-- Windows 7 -->\r\n"
      "\t\t\t<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>\r\n"
      "\t\t\t<!-- Windows 8 -->\r\n"
      "\t\t\t<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>\r\n"
      "\t\t\t<!-- Windows 8.1 -->\r\n"
      "\t\t\t<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>\r\n"
      "\t\t\t<!-- Windows 10 -->\r\n"
      "\t\t\t<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>\r\n"
      "\t\t</application>\r\n"
      "\t</compatibility>\r\n"
      "\t<asmv3:application xmlns:asmv3=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
      "\t\t<asmv3:windowsSettings xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">\r\n"
      "\t\t\t<dpiAware>true</dpiAware>\r\n"
      "\t\t</asmv3:windowsSettings>\r\n"
      "\t</asmv3:application>\r\n"
      "\t<description>Common Controls version 6 for the toolbox windows</description>\r\n"
      "\t<dependency>\r\n"
      "\t\t<dependentAssembly>\r\n"
      "\t\t\t<assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"X86\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"></assemblyIdentity>\r\n"
      "\t\t</dependentAssembly>\r\n"
      "\t</dependency>\r\n"
      "</assembly>";

}  // namespace

// The result is optional so that a host with no manifest here stays distinct from one with a
// number; a caller tests it before going on to ManifestText. The match is exact, with no fallback
// to a neighbour: 13 gives nothing although 12 and 14 are known, and so does 18.
std::optional<int> ManifestResourceForVersion(int version) {
  switch (version) {
    // The numbers rise by 3 from one listed version to the next and do not follow from the version
    // itself: 12 to 14 is one step of 3, and so is 14 to 15.
    case 12: return 1007;
    case 14: return 1010;
    case 15: return 1013;
    case 16: return 1016;
    case 17: return 1019;
    // A version added above needs its number added to ManifestText too, or the caller gets a
    // number whose text is empty.
    default: return std::nullopt;
  }
}

// Each call builds a new string from the literal, so the caller owns its copy. The line ends are
// spelled out as CR LF in the literals, so the result has to be written as bytes; a text-mode
// stream on Windows would turn each into CR CR LF. The texts declare UTF-8 and are plain ASCII, so
// an edit that adds other characters must encode them as UTF-8.
std::string ManifestText(int resource) {
  switch (resource) {
    // The one text that gives the host itself the architecture x86; the others have an asterisk
    // there. It asks for the VC80 runtime and has neither a compatibility section nor a DPI
    // setting.
    case 1007: return kTextA;
    // Asks for the VC90 runtime, lists a single supportedOS id and declares the process DPI aware.
    case 1010: return kTextB;
    // Has no C runtime dependency. It alone lacks the description line about the toolbox windows,
    // so that line cannot mark a manifest as already extended; the token can.
    case 1013: return kTextC;
    // The same text as for 1010, so an edit to kTextB changes the manifest of versions 14 and 16
    // together.
    case 1016: return kTextB;
    // Like kTextC it has no C runtime dependency, but it lists four supportedOS ids instead of
    // one.
    case 1019: return kTextD;
    // An unknown number is no error here; a caller that writes the result to a file has to check
    // for empty first, or an empty manifest would take the old one's place.
    default: return {};
  }
}

}  // namespace qor
