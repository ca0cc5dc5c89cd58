<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TErrorText</name>
    <message>
        <source>No sound server was found, so tapbars tried to record through ALSA directly.</source>
        <translation>Aucun serveur de son n’a été trouvé&#xa0;: tapbars a donc tenté d’enregistrer directement via ALSA.</translation>
    </message>
    <message>
        <source>tapbars began a new recording while another one was still under way.</source>
        <translation>tapbars a commencé un nouvel enregistrement alors qu’un autre était encore en cours.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound before any recording had begun.</source>
        <translation>tapbars a tenté de lire du son avant qu’un enregistrement ait commencé.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound, but no recording was open.</source>
        <translation>tapbars a tenté de lire du son, mais aucun enregistrement n’était ouvert.</translation>
    </message>
    <message>
        <source>This is a fault in tapbars. Press &quot;start&quot; to try again; if it happens again, please report it to %1 with this message&apos;s details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound inputs are numbered from 0 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound system would not take tapbars&apos; request for a recording.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound server: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALSA device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound input: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason given by the system: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a fault in tapbars: please report it to %1 with this message&apos;s details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the desktop&apos;s sound server; on a PipeWire desktop, install the package pipewire-pulse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because of a fault in tapbars.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because this computer has no sound input.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect a microphone or another sound input and check that it is turned on in the sound settings, then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because sound input %1 is not there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect the sound input, then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound input cannot record in the format that tapbars asks for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because no sound server is running and the sound input could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without a sound server, check that a microphone or another sound input is connected and that no other program is using it. Then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound input could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check that the sound input is connected and that no other program is using it, then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because no sound server is running and the sound input cannot record in the format that tapbars needs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound input cannot record in the format that tapbars needs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound server converts the sound for tapbars. Then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound input could no longer be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check that the microphone or other sound input is still plugged in and that no other program has taken it over, then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound server cannot record in the format that tapbars asks for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound server did not allow tapbars to record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start tapbars as yourself, from your own desktop session: the sound server lets only the session&apos;s own user record, not another user such as root. Then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound server and tapbars do not understand each other.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update the sound server and tapbars to the versions your system offers, then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound server closed and did not come back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait until the sound server has restarted, or restart it, for example by logging out and in again. Then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound server refused or ended the recording.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that a sound input is chosen and turned on, then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because no sound came from the sound input.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that the sound input is turned on, or unplug the microphone and plug it in again. Then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound server was too slow to start it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again when the computer is less busy. If the sound server runs on another computer, check the network connection to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the sound server does not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart the sound server, for example by logging out and in again, then press &quot;start&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped because the recorded sound could not be received from the sound server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again. If this keeps happening, restart the sound server, for example by logging out and in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unexpected fault in tapbars stopped what it was doing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Stops recording; the bars keep their last values</source>
        <translation>Arrête l’enregistrement&#xa0;; les barres gardent leurs dernières valeurs</translation>
    </message>
    <message>
        <source>Starts recording and shows the sound on the bars</source>
        <translation>Démarre l’enregistrement et affiche le son sur les barres</translation>
    </message>
    <message>
        <source>Byte %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The raw value of byte %1 of each recording</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
