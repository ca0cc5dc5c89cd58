<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TErrorText</name>
    <message>
        <source>No sound server was found, so tapbars tried to record through ALSA directly.</source>
        <translation>Es wurde kein Soundserver gefunden, daher hat tapbars versucht, direkt über ALSA aufzunehmen.</translation>
    </message>
    <message>
        <source>tapbars began a new recording while another one was still under way.</source>
        <translation>tapbars hat eine neue Aufnahme begonnen, während noch eine andere lief.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound before any recording had begun.</source>
        <translation>tapbars hat versucht, Ton zu lesen, bevor eine Aufnahme begonnen hatte.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound, but no recording was open.</source>
        <translation>tapbars hat versucht, Ton zu lesen, aber es war keine Aufnahme geöffnet.</translation>
    </message>
    <message>
        <source>This is a fault in tapbars. Press &quot;start&quot; to try again; if it happens again, please report it to %1 with this message&apos;s details.</source>
        <translation>Dies ist ein Fehler in tapbars. Drücken Sie „start“, um es erneut zu versuchen. Tritt der Fehler wieder auf, melden Sie ihn bitte mit den Details dieser Meldung an %1.</translation>
    </message>
    <message>
        <source>The sound inputs are numbered from 0 to %1.</source>
        <translation>Die Eingabegeräte sind von 0 bis %1 nummeriert.</translation>
    </message>
    <message>
        <source>The sound system would not take tapbars&apos; request for a recording.</source>
        <translation>Das Audiosystem hat die Aufnahmeanfrage von tapbars nicht angenommen.</translation>
    </message>
    <message>
        <source>Sound server: %1</source>
        <translation>Soundserver: %1</translation>
    </message>
    <message>
        <source>ALSA device: %1</source>
        <translation>ALSA-Gerät: %1</translation>
    </message>
    <message>
        <source>Sound input: %1</source>
        <translation>Eingabegerät: %1</translation>
    </message>
    <message>
        <source>Reason given by the system: %1</source>
        <translation>Vom System angegebener Grund: %1</translation>
    </message>
    <message>
        <source>This is a fault in tapbars: please report it to %1 with this message&apos;s details.</source>
        <translation>Dies ist ein Fehler in tapbars: Bitte melden Sie ihn mit den Details dieser Meldung an %1.</translation>
    </message>
    <message>
        <source>Start the desktop&apos;s sound server; on a PipeWire desktop, install the package pipewire-pulse.</source>
        <translation>Starten Sie den Soundserver Ihrer Arbeitsumgebung; verwendet sie PipeWire, installieren Sie das Paket pipewire-pulse.</translation>
    </message>
    <message>
        <source>Recording stopped because of a fault in tapbars.</source>
        <translation>Die Aufnahme wurde wegen eines Fehlers in tapbars abgebrochen.</translation>
    </message>
    <message>
        <source>Recording stopped because this computer has no sound input.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil dieser Rechner kein Eingabegerät hat.</translation>
    </message>
    <message>
        <source>Connect a microphone or another sound input and check that it is turned on in the sound settings, then press &quot;start&quot; again.</source>
        <translation>Schließen Sie ein Mikrofon oder ein anderes Eingabegerät an, prüfen Sie, ob es in den Audio-Einstellungen eingeschaltet ist, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because sound input %1 is not there.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil das Eingabegerät mit der Nummer %1 nicht vorhanden ist.</translation>
    </message>
    <message>
        <source>Connect the sound input, then press &quot;start&quot; again.</source>
        <translation>Schließen Sie das Eingabegerät an und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because no sound server is running and the sound input could not be opened.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil kein Soundserver läuft und das Eingabegerät nicht geöffnet werden konnte.</translation>
    </message>
    <message>
        <source>Without a sound server, check that a microphone or another sound input is connected and that no other program is using it. Then press &quot;start&quot; again.</source>
        <translation>Falls Sie keinen Soundserver verwenden, prüfen Sie, ob ein Mikrofon oder ein anderes Eingabegerät angeschlossen ist und kein anderes Programm es verwendet. Drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input could not be opened.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil das Eingabegerät nicht geöffnet werden konnte.</translation>
    </message>
    <message>
        <source>Check that the sound input is connected and that no other program is using it, then press &quot;start&quot; again.</source>
        <translation>Prüfen Sie, ob das Eingabegerät angeschlossen ist und kein anderes Programm es verwendet, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input cannot record in the format that tapbars needs.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil das Eingabegerät nicht das Format liefert, das tapbars braucht.</translation>
    </message>
    <message>
        <source>The sound server converts the sound for tapbars. Then press &quot;start&quot; again.</source>
        <translation>Der Soundserver wandelt den Ton passend für tapbars um. Drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input could no longer be read.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil das Eingabegerät nicht mehr gelesen werden konnte.</translation>
    </message>
    <message>
        <source>Check that the microphone or other sound input is still plugged in and that no other program has taken it over, then press &quot;start&quot; again.</source>
        <translation>Prüfen Sie, ob das Mikrofon oder sonstige Eingabegerät noch eingesteckt ist und kein anderes Programm es übernommen hat, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server did not allow tapbars to record.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil der Soundserver tapbars das Aufnehmen nicht erlaubt hat.</translation>
    </message>
    <message>
        <source>Start tapbars as yourself, from your own desktop session: the sound server lets only the session&apos;s own user record, not another user such as root. Then press &quot;start&quot; again.</source>
        <translation>Starten Sie tapbars mit Ihrem eigenen Benutzerkonto aus Ihrer Sitzung heraus: Der Soundserver lässt nur den Benutzer der Sitzung aufnehmen, keinen anderen Benutzer wie etwa root. Drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server and tapbars do not understand each other.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil sich der Soundserver und tapbars nicht verständigen können.</translation>
    </message>
    <message>
        <source>Update the sound server and tapbars to the versions your system offers, then press &quot;start&quot; again.</source>
        <translation>Aktualisieren Sie den Soundserver und tapbars auf die Versionen, die Ihr System anbietet, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server closed and did not come back.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil sich der Soundserver beendet hat und nicht wieder erreichbar ist.</translation>
    </message>
    <message>
        <source>Wait until the sound server has restarted, or restart it, for example by logging out and in again. Then press &quot;start&quot; again.</source>
        <translation>Warten Sie, bis der Soundserver neu gestartet ist, oder starten Sie ihn selbst neu, zum Beispiel indem Sie sich ab- und wieder anmelden. Drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server refused or ended the recording.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil der Soundserver sie abgelehnt oder beendet hat.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that a sound input is chosen and turned on, then press &quot;start&quot; again.</source>
        <translation>Prüfen Sie in den Audio-Einstellungen Ihrer Arbeitsumgebung, ob ein Eingabegerät ausgewählt und eingeschaltet ist, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because no sound came from the sound input.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil vom Eingabegerät kein Ton kam.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that the sound input is turned on, or unplug the microphone and plug it in again. Then press &quot;start&quot; again.</source>
        <translation>Prüfen Sie in den Audio-Einstellungen Ihrer Arbeitsumgebung, ob das Eingabegerät eingeschaltet ist, oder ziehen Sie das Mikrofon ab und stecken Sie es wieder ein. Drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server was too slow to start it.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil der Soundserver sie nicht rechtzeitig gestartet hat.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again when the computer is less busy. If the sound server runs on another computer, check the network connection to it.</source>
        <translation>Drücken Sie erneut „start“, sobald der Rechner weniger ausgelastet ist. Läuft der Soundserver auf einem anderen Rechner, prüfen Sie die Netzwerkverbindung dorthin.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server does not answer.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil der Soundserver nicht antwortet.</translation>
    </message>
    <message>
        <source>Restart the sound server, for example by logging out and in again, then press &quot;start&quot; again.</source>
        <translation>Starten Sie den Soundserver neu, zum Beispiel indem Sie sich ab- und wieder anmelden, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Recording stopped because the recorded sound could not be received from the sound server.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil der aufgenommene Ton nicht vom Soundserver empfangen werden konnte.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again. If this keeps happening, restart the sound server, for example by logging out and in again.</source>
        <translation>Drücken Sie erneut „start“. Passiert das immer wieder, starten Sie den Soundserver neu, zum Beispiel indem Sie sich ab- und wieder anmelden.</translation>
    </message>
    <message>
        <source>An unexpected fault in tapbars stopped what it was doing.</source>
        <translation>Ein unerwarteter Fehler in tapbars hat den laufenden Vorgang abgebrochen.</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>Recording stopped because tapbars asked for a sound format that cannot be recorded.</source>
        <translation>Die Aufnahme wurde abgebrochen, weil tapbars ein Tonformat angefordert hat, in dem nicht aufgenommen werden kann.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Stops recording; the bars keep their last values</source>
        <translation>Beendet die Aufnahme; die Balken behalten ihre letzten Werte</translation>
    </message>
    <message>
        <source>Starts recording and shows the sound on the bars</source>
        <translation>Startet die Aufnahme und zeigt den Ton auf den Balken an</translation>
    </message>
    <message>
        <source>Byte %1</source>
        <translation>Byte an Position %1</translation>
    </message>
    <message>
        <source>The raw value of byte %1 of each recording</source>
        <translation>Der Rohwert des Bytes an Position %1 jeder Aufnahme</translation>
    </message>
</context>
</TS>
