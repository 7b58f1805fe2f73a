#include "texts/u_text_card.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const Successfully_saved[NUMBER_OF_LANGUAGES] =
    TEXT27("Successfully saved",
           "\000S\000u\000c\000c\000e\000s\000s\000f\000u\000l\000l\000y\000 \000s\000a\000v\000e\000d");
const char* const Failure_saving[NUMBER_OF_LANGUAGES] =
    TEXT27("Failure Saving",
           "\000F\000a\000i\000l\000u\000r\000e\000 \000S\000a\000v\000i\000n\000g");
const char* const Saving[NUMBER_OF_LANGUAGES] =
    TEXT27("Saving",
           "\000S\000a\000v\000i\000n\000g");
const char* const No_card_found[NUMBER_OF_LANGUAGES] =
    TEXT27("No writable MMC/SD card found",
           "\000N\000o\000 \000w\000r\000i\000t\000a\000b\000l\000e\000 \000M\000M\000C\000/\000S\000D\000 \000c\000a\000r\000d\000 \000f\000o\000u\000n\000d");
const char* const No_card_found_BT_transfer[NUMBER_OF_LANGUAGES] =
    TEXT27("No writable MMC/SD card found.  Unit cannot write to an SD card with an active Baitwise Transfer.",
           "\000N\000o\000 \000w\000r\000i\000t\000a\000b\000l\000e\000 \000M\000M\000C\000/\000S\000D\000 \000c\000a\000r\000d\000 \000f\000o\000u\000n\000d\000.\000 \000 \000U\000n\000i\000t\000 \000c\000a\000n\000n\000o\000t\000 \000w\000r\000i\000t\000e\000 \000t\000o\000 \000a\000n\000 \000S\000D\000 \000c\000a\000r\000d\000 \000w\000i\000t\000h\000 \000a\000n\000 \000a\000c\000t\000i\000v\000e\000 \000B\000a\000i\000t\000w\000i\000s\000e\000 \000T\000r\000a\000n\000s\000f\000e\000r\000.");
const char* const Deleting[NUMBER_OF_LANGUAGES] =
    TEXT27("Deleting",
           "\000D\000e\000l\000e\000t\000i\000n\000g");
const char* const Deleting_all_images[NUMBER_OF_LANGUAGES] =
    TEXT27("Deleting all images",
           "\000D\000e\000l\000e\000t\000i\000n\000g\000 \000a\000l\000l\000 \000i\000m\000a\000g\000e\000s");
const char* const Deleting_all_recordings[NUMBER_OF_LANGUAGES] =
    TEXT27("Deleting all recordings",
           "\000D\000e\000l\000e\000t\000i\000n\000g\000 \000a\000l\000l\000 \000r\000e\000c\000o\000r\000d\000i\000n\000g\000s");
const char* const Successfully_deleted[NUMBER_OF_LANGUAGES] =
    TEXT27("Successfully deleted",
           "\000S\000u\000c\000c\000e\000s\000s\000f\000u\000l\000l\000y\000 \000d\000e\000l\000e\000t\000e\000d");
const char* const Deleted_all_images[NUMBER_OF_LANGUAGES] =
    TEXT27("Successfully deleted all images",
           "\000S\000u\000c\000c\000e\000s\000s\000f\000u\000l\000l\000y\000 \000d\000e\000l\000e\000t\000e\000d\000 \000a\000l\000l\000 \000i\000m\000a\000g\000e\000s");
const char* const Deleted_all_recordings[NUMBER_OF_LANGUAGES] =
    TEXT27("Successfully deleted all recordings",
           "\000S\000u\000c\000c\000e\000s\000s\000f\000u\000l\000l\000y\000 \000d\000e\000l\000e\000t\000e\000d\000 \000a\000l\000l\000 \000r\000e\000c\000o\000r\000d\000i\000n\000g\000s");
const char* const No_Zadavezor[NUMBER_OF_LANGUAGES] =
    TEXT27("Writing to Zadavezor cards is not allowed",
           "\000W\000r\000i\000t\000i\000n\000g\000 \000t\000o\000 \000Z\000a\000d\000a\000v\000e\000z\000o\000r\000 \000c\000a\000r\000d\000s\000 \000i\000s\000 \000n\000o\000t\000 \000a\000l\000l\000o\000w\000e\000d");
const char* const Acquiring[NUMBER_OF_LANGUAGES] =
    TEXT27("Acquiring",
           "\000A\000c\000q\000u\000i\000r\000i\000n\000g");
const char* const MMC_Card_Full[NUMBER_OF_LANGUAGES] =
    TEXT27("Memory Card Full.  Recording has stopped.",
           "\000M\000e\000m\000o\000r\000y\000 \000C\000a\000r\000d\000 \000F\000u\000l\000l\000.\000 \000 \000R\000e\000c\000o\000r\000d\000i\000n\000g\000 \000h\000a\000s\000 \000s\000t\000o\000p\000p\000e\000d\000.");
const char* const MMC_Create_Error[NUMBER_OF_LANGUAGES] =
    TEXT27("Error creating file.  Recording has stopped.",
           "\000E\000r\000r\000o\000r\000 \000c\000r\000e\000a\000t\000i\000n\000g\000 \000f\000i\000l\000e\000.\000 \000 \000R\000e\000c\000o\000r\000d\000i\000n\000g\000 \000h\000a\000s\000 \000s\000t\000o\000p\000p\000e\000d\000.");
const char* const MMC_Create_Error_BT_transfer[NUMBER_OF_LANGUAGES] =
    TEXT27("Error creating file.  Recording has stopped.  Unit cannot write to an SD card with an active Baitwise Transfer.",
           "\000E\000r\000r\000o\000r\000 \000c\000r\000e\000a\000t\000i\000n\000g\000 \000f\000i\000l\000e\000.\000 \000 \000R\000e\000c\000o\000r\000d\000i\000n\000g\000 \000h\000a\000s\000 \000s\000t\000o\000p\000p\000e\000d\000.\000 \000 \000U\000n\000i\000t\000 \000c\000a\000n\000n\000o\000t\000 \000w\000r\000i\000t\000e\000 \000t\000o\000 \000a\000n\000 \000S\000D\000 \000c\000a\000r\000d\000 \000w\000i\000t\000h\000 \000a\000n\000 \000a\000c\000t\000i\000v\000e\000 \000B\000a\000i\000t\000w\000i\000s\000e\000 \000T\000r\000a\000n\000s\000f\000e\000r\000.");
const char* const MMC_Write_Error[NUMBER_OF_LANGUAGES] =
    TEXT27("Error writing to MMC card.  Recording has stopped.",
           "\000E\000r\000r\000o\000r\000 \000w\000r\000i\000t\000i\000n\000g\000 \000t\000o\000 \000M\000M\000C\000 \000c\000a\000r\000d\000.\000 \000 \000R\000e\000c\000o\000r\000d\000i\000n\000g\000 \000h\000a\000s\000 \000s\000t\000o\000p\000p\000e\000d\000.");
const char* const MMC_File_Too_Big[NUMBER_OF_LANGUAGES] =
    TEXT27("The sonar recording has reached maximum length and stopped. Start a new recording to continue.",
           "\000T\000h\000e\000 \000s\000o\000n\000a\000r\000 \000r\000e\000c\000o\000r\000d\000i\000n\000g\000 \000h\000a\000s\000 \000r\000e\000a\000c\000h\000e\000d\000 \000m\000a\000x\000i\000m\000u\000m\000 \000l\000e\000n\000g\000t\000h\000 \000a\000n\000d\000 \000s\000t\000o\000p\000p\000e\000d\000.\000 \000S\000t\000a\000r\000t\000 \000a\000 \000n\000e\000w\000 \000r\000e\000c\000o\000r\000d\000i\000n\000g\000 \000t\000o\000 \000c\000o\000n\000t\000i\000n\000u\000e\000.");
const char* const Importing_Not_Allowed_While_Navigating[NUMBER_OF_LANGUAGES] =
    TEXT27("Navigation data cannot be imported while navigating. Cancel navigation and re-insert MMC/SD card to import data.",
           "\000N\000a\000v\000i\000g\000a\000t\000i\000o\000n\000 \000d\000a\000t\000a\000 \000c\000a\000n\000n\000o\000t\000 \000b\000e\000 \000i\000m\000p\000o\000r\000t\000e\000d\000 \000w\000h\000i\000l\000e\000 \000n\000a\000v\000i\000g\000a\000t\000i\000n\000g\000.\000 \000C\000a\000n\000c\000e\000l\000 \000n\000a\000v\000i\000g\000a\000t\000i\000o\000n\000 \000a\000n\000d\000 \000r\000e\000-\000i\000n\000s\000e\000r\000t\000 \000M\000M\000C\000/\000S\000D\000 \000c\000a\000r\000d\000 \000t\000o\000 \000i\000m\000p\000o\000r\000t\000 \000d\000a\000t\000a\000.");
const char* const Japanese_CD_Zadavezor[NUMBER_OF_LANGUAGES] =
    TEXT27("Approved by the national hydrographic office: 000000 1st January 2013 Geodetic Reference System : WGS-84.",
           "\000A\000p\000p\000r\000o\000v\000e\000d\000 \000b\000y\000 \000t\000h\000e\000 \000n\000a\000t\000i\000o\000n\000a\000l\000 \000h\000y\000d\000r\000o\000g\000r\000a\000p\000h\000i\000c\000 \000o\000f\000f\000i\000c\000e\000:\000 \0000\0000\0000\0000\0000\0000\000 \0001\000s\000t\000 \000J\000a\000n\000u\000a\000r\000y\000 \0002\0000\0001\0003\000 \000G\000e\000o\000d\000e\000t\000i\000c\000 \000R\000e\000f\000e\000r\000e\000n\000c\000e\000 \000S\000y\000s\000t\000e\000m\000 \000:\000 \000W\000G\000S\000-\0008\0004\000.");
const char* const Update_Invalid[NUMBER_OF_LANGUAGES] =
    TEXT27("Update File is Invalid",
           "\000U\000p\000d\000a\000t\000e\000 \000F\000i\000l\000e\000 \000i\000s\000 \000I\000n\000v\000a\000l\000i\000d");
const char* const Flash_no_update[NUMBER_OF_LANGUAGES] =
    TEXT27("Current software version #.###, MMC/SD card version #.###. No update required.",
           "\000C\000u\000r\000r\000e\000n\000t\000 \000s\000o\000f\000t\000w\000a\000r\000e\000 \000v\000e\000r\000s\000i\000o\000n\000 \000#\000.\000#\000#\000#\000,\000 \000M\000M\000C\000/\000S\000D\000 \000c\000a\000r\000d\000 \000v\000e\000r\000s\000i\000o\000n\000 \000#\000.\000#\000#\000#\000.\000 \000N\000o\000 \000u\000p\000d\000a\000t\000e\000 \000r\000e\000q\000u\000i\000r\000e\000d\000.");
const char* const flash_update_long1[NUMBER_OF_LANGUAGES] =
    TEXT27("Replacing the software on this unit will restore the factory defaults.  Losing power during this process may corrupt the unit and require shipment to Vorlane Service which is not covered under the warranty.  Replace software version #.### with version #.###?",
           "\000R\000e\000p\000l\000a\000c\000i\000n\000g\000 \000t\000h\000e\000 \000s\000o\000f\000t\000w\000a\000r\000e\000 \000o\000n\000 \000t\000h\000i\000s\000 \000u\000n\000i\000t\000 \000w\000i\000l\000l\000 \000r\000e\000s\000t\000o\000r\000e\000 \000t\000h\000e\000 \000f\000a\000c\000t\000o\000r\000y\000 \000d\000e\000f\000a\000u\000l\000t\000s\000.\000 \000 \000L\000o\000s\000i\000n\000g\000 \000p\000o\000w\000e\000r\000 \000d\000u\000r\000i\000n\000g\000 \000t\000h\000i\000s\000 \000p\000r\000o\000c\000e\000s\000s\000 \000m\000a\000y\000 \000c\000o\000r\000r\000u\000p\000t\000 \000t\000h\000e\000 \000u\000n\000i\000t\000 \000a\000n\000d\000 \000r\000e\000q\000u\000i\000r\000e\000 \000s\000h\000i\000p\000m\000e\000n\000t\000 \000t\000o\000 \000V\000o\000r\000l\000a\000n\000e\000 \000S\000e\000r\000v\000i\000c\000e\000 \000w\000h\000i\000c\000h\000 \000i\000s\000 \000n\000o\000t\000 \000c\000o\000v\000e\000r\000e\000d\000 \000u\000n\000d\000e\000r\000 \000t\000h\000e\000 \000w\000a\000r\000r\000a\000n\000t\000y\000.\000 \000 \000R\000e\000p\000l\000a\000c\000e\000 \000s\000o\000f\000t\000w\000a\000r\000e\000 \000v\000e\000r\000s\000i\000o\000n\000 \000#\000.\000#\000#\000#\000 \000w\000i\000t\000h\000 \000v\000e\000r\000s\000i\000o\000n\000 \000#\000.\000#\000#\000#\000?");
const char* const Abort_Flash_Downgrade[NUMBER_OF_LANGUAGES] =
    TEXT27("Abort replacing Software version #.### with older version #.###",
           "\000A\000b\000o\000r\000t\000 \000r\000e\000p\000l\000a\000c\000i\000n\000g\000 \000S\000o\000f\000t\000w\000a\000r\000e\000 \000v\000e\000r\000s\000i\000o\000n\000 \000#\000.\000#\000#\000#\000 \000w\000i\000t\000h\000 \000o\000l\000d\000e\000r\000 \000v\000e\000r\000s\000i\000o\000n\000 \000#\000.\000#\000#\000#");
const char* const Abort_Flash_Update[NUMBER_OF_LANGUAGES] =
    TEXT27("Abort software update to version #.###",
           "\000A\000b\000o\000r\000t\000 \000s\000o\000f\000t\000w\000a\000r\000e\000 \000u\000p\000d\000a\000t\000e\000 \000t\000o\000 \000v\000e\000r\000s\000i\000o\000n\000 \000#\000.\000#\000#\000#");
const char* const Updating_Flash[NUMBER_OF_LANGUAGES] =
    TEXT27("Updating software to version #.###. Do not interrupt this operation!",
           "\000U\000p\000d\000a\000t\000i\000n\000g\000 \000s\000o\000f\000t\000w\000a\000r\000e\000 \000t\000o\000 \000v\000e\000r\000s\000i\000o\000n\000 \000#\000.\000#\000#\000#\000.\000 \000D\000o\000 \000n\000o\000t\000 \000i\000n\000t\000e\000r\000r\000u\000p\000t\000 \000t\000h\000i\000s\000 \000o\000p\000e\000r\000a\000t\000i\000o\000n\000!");
const char* const Update_Complete[NUMBER_OF_LANGUAGES] =
    TEXT27("Software update complete. Restarting.",
           "\000S\000o\000f\000t\000w\000a\000r\000e\000 \000u\000p\000d\000a\000t\000e\000 \000c\000o\000m\000p\000l\000e\000t\000e\000.\000 \000R\000e\000s\000t\000a\000r\000t\000i\000n\000g\000.");
const char* const Update_Failure[NUMBER_OF_LANGUAGES] =
    TEXT27("MMC/SD read error. Software has not been modified. Restarting.",
           "\000M\000M\000C\000/\000S\000D\000 \000r\000e\000a\000d\000 \000e\000r\000r\000o\000r\000.\000 \000S\000o\000f\000t\000w\000a\000r\000e\000 \000h\000a\000s\000 \000n\000o\000t\000 \000b\000e\000e\000n\000 \000m\000o\000d\000i\000f\000i\000e\000d\000.\000 \000R\000e\000s\000t\000a\000r\000t\000i\000n\000g\000.");
const char* const PC_Connect[NUMBER_OF_LANGUAGES] =
    TEXT27("PC Connect",
           "\000P\000C\000 \000C\000o\000n\000n\000e\000c\000t");
const char* const Software_Downloading[NUMBER_OF_LANGUAGES] =
    TEXT27("Software Downloading",
           "\000S\000o\000f\000t\000w\000a\000r\000e\000 \000D\000o\000w\000n\000l\000o\000a\000d\000i\000n\000g");
