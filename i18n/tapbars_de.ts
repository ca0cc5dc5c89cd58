<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TErrorText</name>
    <message>
        <source>The sound system gave this reason: %1.</source>
        <translation>Das Soundsystem nannte als Grund: %1.</translation>
    </message>
    <message>
        <source>This is a fault in tapbars. Press &quot;stop&quot;, then &quot;start&quot;; if it happens again, please report it.</source>
        <translation>Dies ist ein Fehler in tapbars. Drücken Sie „stop“ und dann „start“; tritt der Fehler erneut auf, melden Sie ihn bitte.</translation>
    </message>
    <message>
        <source>No sound server was found, so tapbars tried to record through ALSA directly.</source>
        <translation>Es wurde kein Soundserver gefunden, daher hat tapbars versucht, direkt über ALSA aufzunehmen.</translation>
    </message>
    <message>
        <source>It was recording from the input &quot;%1&quot;.</source>
        <translation>Aufgenommen wurde vom Eingabegerät „%1“.</translation>
    </message>
    <message>
        <source>This is a fault in tapbars: please report it.</source>
        <translation>Dies ist ein Fehler in tapbars; bitte melden Sie ihn.</translation>
    </message>
    <message>
        <source>The sound system lists no capture device, so there is nothing to record from.</source>
        <translation>Das Soundsystem führt kein Aufnahmegerät auf; es gibt also nichts, wovon aufgenommen werden könnte.</translation>
    </message>
    <message>
        <source>Connect a microphone or another sound input and check the computer&apos;s sound settings, then press &quot;start&quot; again.</source>
        <translation>Schließen Sie ein Mikrofon oder ein anderes Eingabegerät an, prüfen Sie die Toneinstellungen des Rechners und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Check that the capture device is connected, then press &quot;start&quot; again.</source>
        <translation>Prüfen Sie, ob das Aufnahmegerät angeschlossen ist, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>tapbars is set to record in a sound format that the capture device &quot;%1&quot; cannot take.</source>
        <translation>tapbars ist auf ein Tonformat eingestellt, das das Aufnahmegerät „%1“ nicht annehmen kann.</translation>
    </message>
    <message>
        <source>The capture device &quot;%1&quot; could not be opened.</source>
        <translation>Das Aufnahmegerät „%1“ konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Check that a microphone or another sound input is connected and that no other program holds it, or start the desktop&apos;s sound server (PipeWire or PulseAudio). Then press &quot;start&quot; again.</source>
        <translation>Prüfen Sie, ob ein Mikrofon oder ein anderes Eingabegerät angeschlossen ist und kein anderes Programm es belegt, oder starten Sie den Soundserver der Arbeitsumgebung (PipeWire oder PulseAudio). Drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>The capture device &quot;%1&quot; refused the sound format that tapbars records in.</source>
        <translation>Das Aufnahmegerät „%1“ hat das Tonformat abgelehnt, in dem tapbars aufnimmt.</translation>
    </message>
    <message>
        <source>Start the desktop&apos;s sound server (PipeWire or PulseAudio), which converts the sound for tapbars, then press &quot;start&quot; again.</source>
        <translation>Starten Sie den Soundserver der Arbeitsumgebung (PipeWire oder PulseAudio), der den Ton für tapbars umwandelt, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>Reading sound from the capture device &quot;%1&quot; failed.</source>
        <translation>Das Lesen von Ton vom Aufnahmegerät „%1“ ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The device may have been unplugged or taken by another program. Check it, then press &quot;start&quot; again.</source>
        <translation>Das Gerät wurde vielleicht ausgesteckt oder von einem anderen Programm belegt. Prüfen Sie es und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; cannot record in the sound format that tapbars asks for.</source>
        <translation>Der Soundserver unter „%1“ kann nicht in dem Tonformat aufnehmen, das tapbars anfordert.</translation>
    </message>
    <message>
        <source>The default sound server cannot record in the sound format that tapbars asks for.</source>
        <translation>Der Standard-Soundserver kann nicht in dem Tonformat aufnehmen, das tapbars anfordert.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; answered, but refused to let tapbars record.</source>
        <translation>Der Soundserver unter „%1“ hat geantwortet, aber tapbars die Aufnahme verweigert.</translation>
    </message>
    <message>
        <source>The default sound server answered, but refused to let tapbars record.</source>
        <translation>Der Standard-Soundserver hat geantwortet, aber tapbars die Aufnahme verweigert.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; went away and did not come back.</source>
        <translation>Der Soundserver unter „%1“ ist weggefallen und nicht wieder erreichbar.</translation>
    </message>
    <message>
        <source>The default sound server went away and did not come back.</source>
        <translation>Der Standard-Soundserver ist weggefallen und nicht wieder erreichbar.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; refused or ended the recording.</source>
        <translation>Der Soundserver unter „%1“ hat die Aufnahme abgelehnt oder beendet.</translation>
    </message>
    <message>
        <source>The default sound server refused or ended the recording.</source>
        <translation>Der Standard-Soundserver hat die Aufnahme abgelehnt oder beendet.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that there is an input and that it is enabled, then press &quot;start&quot; again.</source>
        <translation>Prüfen Sie in den Toneinstellungen der Arbeitsumgebung, ob ein Eingabegerät vorhanden und aktiviert ist, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; started the recording, but no sound came.</source>
        <translation>Der Soundserver unter „%1“ hat die Aufnahme gestartet, aber es kam kein Ton.</translation>
    </message>
    <message>
        <source>The default sound server started the recording, but no sound came.</source>
        <translation>Der Standard-Soundserver hat die Aufnahme gestartet, aber es kam kein Ton.</translation>
    </message>
    <message>
        <source>The input may be suspended, or its device may have stalled. Check the input in the desktop&apos;s sound settings, or unplug its device and plug it in again, then press &quot;start&quot; again.</source>
        <translation>Das Eingabegerät ruht vielleicht, oder es hängt. Prüfen Sie es in den Toneinstellungen der Arbeitsumgebung oder stecken Sie es aus und wieder ein, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; answers, but did not start the recording in time.</source>
        <translation>Der Soundserver unter „%1“ antwortet, hat die Aufnahme aber nicht rechtzeitig gestartet.</translation>
    </message>
    <message>
        <source>The default sound server answers, but did not start the recording in time.</source>
        <translation>Der Standard-Soundserver antwortet, hat die Aufnahme aber nicht rechtzeitig gestartet.</translation>
    </message>
    <message>
        <source>It may be overloaded. Press &quot;start&quot; again when the computer is less busy.</source>
        <translation>Vielleicht ist er überlastet. Drücken Sie erneut „start“, wenn der Rechner weniger ausgelastet ist.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; does not answer.</source>
        <translation>Der Soundserver unter „%1“ antwortet nicht.</translation>
    </message>
    <message>
        <source>The default sound server does not answer.</source>
        <translation>Der Standard-Soundserver antwortet nicht.</translation>
    </message>
    <message>
        <source>It may have stopped or hung. Restart it, for example by logging out and in again, then press &quot;start&quot; again.</source>
        <translation>Vielleicht wurde er beendet oder hängt. Starten Sie ihn neu, zum Beispiel indem Sie sich ab- und wieder anmelden, und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>The recorded sound could not be read from the sound server at &quot;%1&quot;.</source>
        <translation>Der aufgenommene Ton konnte nicht vom Soundserver unter „%1“ gelesen werden.</translation>
    </message>
    <message>
        <source>The recorded sound could not be read from the default sound server.</source>
        <translation>Der aufgenommene Ton konnte nicht vom Standard-Soundserver gelesen werden.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again; if this keeps happening, restart the sound server.</source>
        <translation>Drücken Sie erneut „start“; tritt der Fehler weiterhin auf, starten Sie den Soundserver neu.</translation>
    </message>
    <message>
        <source>The recording failed for a reason that tapbars does not know.</source>
        <translation>Die Aufnahme ist aus einem Grund fehlgeschlagen, den tapbars nicht kennt.</translation>
    </message>
    <message>
        <source>An unexpected error stopped the action: %1.</source>
        <translation>Ein unerwarteter Fehler hat die Aktion abgebrochen: %1.</translation>
    </message>
    <message>
        <source>An unexpected error stopped the action, and it came without a description.</source>
        <translation>Ein unerwarteter Fehler ohne Beschreibung hat die Aktion abgebrochen.</translation>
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
        <source>It may be restarting, or it may have been stopped. Press &quot;start&quot; again once it runs.</source>
        <translation>Vielleicht wird er gerade neu gestartet, oder er wurde beendet. Drücken Sie erneut „start“, sobald er läuft.</translation>
    </message>
    <message>
        <source>The sound system has no capture device number %1: its capture devices are numbered from 0 to %2.</source>
        <translation>Das Soundsystem hat kein Aufnahmegerät mit der Nummer %1; seine Aufnahmegeräte sind von 0 bis %2 nummeriert.</translation>
    </message>
    <message>
        <source>Start tapbars as yourself, in your own desktop session: a program started as another user, such as root, may not use your session&apos;s sound server. Then press &quot;start&quot; again.</source>
        <translation>Starten Sie tapbars als Sie selbst, in Ihrer eigenen Desktop-Sitzung: Ein Programm, das als anderer Benutzer gestartet wurde, etwa als root, darf den Soundserver Ihrer Sitzung unter Umständen nicht verwenden. Drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; does not understand what tapbars asks of it.</source>
        <translation>Der Soundserver unter „%1“ versteht nicht, worum tapbars ihn bittet.</translation>
    </message>
    <message>
        <source>The default sound server does not understand what tapbars asks of it.</source>
        <translation>Der Standard-Soundserver versteht nicht, worum tapbars ihn bittet.</translation>
    </message>
    <message>
        <source>The sound server and tapbars do not work together: the server may be too old or too new, or not fully compatible with PulseAudio. Update the sound server and tapbars, then press &quot;start&quot; again.</source>
        <translation>Soundserver und tapbars passen nicht zusammen: Der Server ist vielleicht zu alt oder zu neu oder nicht ganz mit PulseAudio verträglich. Aktualisieren Sie den Soundserver und tapbars und drücken Sie dann erneut „start“.</translation>
    </message>
    <message>
        <source>tapbars could not ask the sound server at &quot;%1&quot; for a recording.</source>
        <translation>tapbars konnte beim Soundserver unter „%1“ keine Aufnahme anfordern.</translation>
    </message>
    <message>
        <source>tapbars could not ask the default sound server for a recording.</source>
        <translation>tapbars konnte beim Standard-Soundserver keine Aufnahme anfordern.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Level %1</source>
        <translation>Pegel %1</translation>
    </message>
    <message>
        <source>Byte %1 of each captured block</source>
        <translation>Byte %1 jedes aufgenommenen Blocks</translation>
    </message>
    <message>
        <source>Stops recording; the bars keep their last values</source>
        <translation>Beendet die Aufnahme; die Balken behalten ihre letzten Werte</translation>
    </message>
    <message>
        <source>Starts recording and shows the sound on the bars</source>
        <translation>Startet die Aufnahme und zeigt den Ton auf den Balken an</translation>
    </message>
</context>
</TS>
