<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>TErrorText</name>
    <message>
        <source>The sound system gave this reason: %1.</source>
        <translation>El sistema de sonido dio este motivo: %1.</translation>
    </message>
    <message>
        <source>This is a fault in tapbars. Press &quot;stop&quot;, then &quot;start&quot;; if it happens again, please report it.</source>
        <translation>Se trata de un fallo de tapbars. Pulse «stop» y luego «start»; si vuelve a ocurrir, por favor, notifíquelo.</translation>
    </message>
    <message>
        <source>No sound server was found, so tapbars tried to record through ALSA directly.</source>
        <translation>No se encontró ningún servidor de sonido, así que tapbars intentó grabar directamente a través de ALSA.</translation>
    </message>
    <message>
        <source>It was recording from the input &quot;%1&quot;.</source>
        <translation>Se estaba grabando desde la entrada «%1».</translation>
    </message>
    <message>
        <source>This is a fault in tapbars: please report it.</source>
        <translation>Se trata de un fallo de tapbars: por favor, notifíquelo.</translation>
    </message>
    <message>
        <source>The sound system lists no capture device, so there is nothing to record from.</source>
        <translation>El sistema de sonido no muestra ningún dispositivo de grabación, así que no hay nada de lo que grabar.</translation>
    </message>
    <message>
        <source>Connect a microphone or another sound input and check the computer&apos;s sound settings, then press &quot;start&quot; again.</source>
        <translation>Conecte un micrófono u otra entrada de sonido y revise la configuración de sonido del equipo; después, pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>Check that the capture device is connected, then press &quot;start&quot; again.</source>
        <translation>Compruebe que el dispositivo de grabación está conectado y pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>tapbars is set to record in a sound format that the capture device &quot;%1&quot; cannot take.</source>
        <translation>tapbars está configurado para grabar en un formato de sonido que el dispositivo de grabación «%1» no admite.</translation>
    </message>
    <message>
        <source>The capture device &quot;%1&quot; could not be opened.</source>
        <translation>No se pudo abrir el dispositivo de grabación «%1».</translation>
    </message>
    <message>
        <source>Check that a microphone or another sound input is connected and that no other program holds it, or start the desktop&apos;s sound server (PipeWire or PulseAudio). Then press &quot;start&quot; again.</source>
        <translation>Compruebe que hay un micrófono u otra entrada de sonido conectada y que ningún otro programa la está usando, o inicie el servidor de sonido del escritorio (PipeWire o PulseAudio). Después, pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>The capture device &quot;%1&quot; refused the sound format that tapbars records in.</source>
        <translation>El dispositivo de grabación «%1» rechazó el formato de sonido en el que graba tapbars.</translation>
    </message>
    <message>
        <source>Start the desktop&apos;s sound server (PipeWire or PulseAudio), which converts the sound for tapbars, then press &quot;start&quot; again.</source>
        <translation>Inicie el servidor de sonido del escritorio (PipeWire o PulseAudio), que convierte el sonido para tapbars, y pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>Reading sound from the capture device &quot;%1&quot; failed.</source>
        <translation>Falló la lectura de sonido del dispositivo de grabación «%1».</translation>
    </message>
    <message>
        <source>The device may have been unplugged or taken by another program. Check it, then press &quot;start&quot; again.</source>
        <translation>Puede que el dispositivo se haya desconectado o que otro programa lo esté usando. Compruébelo y pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; cannot record in the sound format that tapbars asks for.</source>
        <translation>El servidor de sonido en «%1» no puede grabar en el formato de sonido que pide tapbars.</translation>
    </message>
    <message>
        <source>The default sound server cannot record in the sound format that tapbars asks for.</source>
        <translation>El servidor de sonido predeterminado no puede grabar en el formato de sonido que pide tapbars.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; answered, but refused to let tapbars record.</source>
        <translation>El servidor de sonido en «%1» respondió, pero no permitió grabar a tapbars.</translation>
    </message>
    <message>
        <source>The default sound server answered, but refused to let tapbars record.</source>
        <translation>El servidor de sonido predeterminado respondió, pero no permitió grabar a tapbars.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; went away and did not come back.</source>
        <translation>El servidor de sonido en «%1» desapareció y no volvió.</translation>
    </message>
    <message>
        <source>The default sound server went away and did not come back.</source>
        <translation>El servidor de sonido predeterminado desapareció y no volvió.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; refused or ended the recording.</source>
        <translation>El servidor de sonido en «%1» rechazó o terminó la grabación.</translation>
    </message>
    <message>
        <source>The default sound server refused or ended the recording.</source>
        <translation>El servidor de sonido predeterminado rechazó o terminó la grabación.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that there is an input and that it is enabled, then press &quot;start&quot; again.</source>
        <translation>Compruebe en la configuración de sonido del escritorio que hay una entrada y que está activada; después, pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; started the recording, but no sound came.</source>
        <translation>El servidor de sonido en «%1» inició la grabación, pero no llegó ningún sonido.</translation>
    </message>
    <message>
        <source>The default sound server started the recording, but no sound came.</source>
        <translation>El servidor de sonido predeterminado inició la grabación, pero no llegó ningún sonido.</translation>
    </message>
    <message>
        <source>The input may be suspended, or its device may have stalled. Check the input in the desktop&apos;s sound settings, or unplug its device and plug it in again, then press &quot;start&quot; again.</source>
        <translation>Puede que la entrada esté en suspensión o que su dispositivo se haya bloqueado. Revise la entrada en la configuración de sonido del escritorio, o desconecte su dispositivo y vuelva a conectarlo; después, pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; answers, but did not start the recording in time.</source>
        <translation>El servidor de sonido en «%1» responde, pero no inició la grabación a tiempo.</translation>
    </message>
    <message>
        <source>The default sound server answers, but did not start the recording in time.</source>
        <translation>El servidor de sonido predeterminado responde, pero no inició la grabación a tiempo.</translation>
    </message>
    <message>
        <source>It may be overloaded. Press &quot;start&quot; again when the computer is less busy.</source>
        <translation>Puede que esté sobrecargado. Pulse «start» de nuevo cuando el equipo esté menos ocupado.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; does not answer.</source>
        <translation>El servidor de sonido en «%1» no responde.</translation>
    </message>
    <message>
        <source>The default sound server does not answer.</source>
        <translation>El servidor de sonido predeterminado no responde.</translation>
    </message>
    <message>
        <source>It may have stopped or hung. Restart it, for example by logging out and in again, then press &quot;start&quot; again.</source>
        <translation>Puede que se haya detenido o bloqueado. Reinícielo, por ejemplo cerrando la sesión y volviendo a iniciarla, y pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>The recorded sound could not be read from the sound server at &quot;%1&quot;.</source>
        <translation>No se pudo leer el sonido grabado del servidor de sonido en «%1».</translation>
    </message>
    <message>
        <source>The recorded sound could not be read from the default sound server.</source>
        <translation>No se pudo leer el sonido grabado del servidor de sonido predeterminado.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again; if this keeps happening, restart the sound server.</source>
        <translation>Pulse «start» de nuevo; si sigue ocurriendo, reinicie el servidor de sonido.</translation>
    </message>
    <message>
        <source>The recording failed for a reason that tapbars does not know.</source>
        <translation>La grabación falló por un motivo que tapbars desconoce.</translation>
    </message>
    <message>
        <source>An unexpected error stopped the action: %1.</source>
        <translation>Un error inesperado interrumpió la acción: %1.</translation>
    </message>
    <message>
        <source>An unexpected error stopped the action, and it came without a description.</source>
        <translation>Un error inesperado, sin descripción, interrumpió la acción.</translation>
    </message>
    <message>
        <source>tapbars began a new recording while another one was still under way.</source>
        <translation>tapbars empezó una nueva grabación mientras otra seguía en curso.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound before any recording had begun.</source>
        <translation>tapbars intentó leer sonido antes de que empezara ninguna grabación.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound, but no recording was open.</source>
        <translation>tapbars intentó leer sonido, pero no había ninguna grabación abierta.</translation>
    </message>
    <message>
        <source>It may be restarting, or it may have been stopped. Press &quot;start&quot; again once it runs.</source>
        <translation>Puede que se esté reiniciando o que se haya detenido. Pulse «start» de nuevo cuando vuelva a funcionar.</translation>
    </message>
    <message>
        <source>The sound system has no capture device number %1: its capture devices are numbered from 0 to %2.</source>
        <translation>El sistema de sonido no tiene ningún dispositivo de grabación número %1: sus dispositivos de grabación están numerados del 0 al %2.</translation>
    </message>
    <message>
        <source>Start tapbars as yourself, in your own desktop session: a program started as another user, such as root, may not use your session&apos;s sound server. Then press &quot;start&quot; again.</source>
        <translation>Inicie tapbars con su propio usuario, en su propia sesión de escritorio: un programa iniciado como otro usuario, por ejemplo root, puede no tener permiso para usar el servidor de sonido de su sesión. Después, pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; does not understand what tapbars asks of it.</source>
        <translation>El servidor de sonido de «%1» no entiende lo que tapbars le pide.</translation>
    </message>
    <message>
        <source>The default sound server does not understand what tapbars asks of it.</source>
        <translation>El servidor de sonido predeterminado no entiende lo que tapbars le pide.</translation>
    </message>
    <message>
        <source>The sound server and tapbars do not work together: the server may be too old or too new, or not fully compatible with PulseAudio. Update the sound server and tapbars, then press &quot;start&quot; again.</source>
        <translation>El servidor de sonido y tapbars no funcionan juntos: puede que el servidor sea demasiado antiguo o demasiado nuevo, o que no sea del todo compatible con PulseAudio. Actualice el servidor de sonido y tapbars y, después, pulse «start» de nuevo.</translation>
    </message>
    <message>
        <source>tapbars could not ask the sound server at &quot;%1&quot; for a recording.</source>
        <translation>tapbars no pudo pedir una grabación al servidor de sonido de «%1».</translation>
    </message>
    <message>
        <source>tapbars could not ask the default sound server for a recording.</source>
        <translation>tapbars no pudo pedir una grabación al servidor de sonido predeterminado.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Level %1</source>
        <translation>Nivel %1</translation>
    </message>
    <message>
        <source>Byte %1 of each captured block</source>
        <translation>Byte %1 de cada bloque grabado</translation>
    </message>
    <message>
        <source>Stops recording; the bars keep their last values</source>
        <translation>Detiene la grabación; las barras conservan sus últimos valores</translation>
    </message>
    <message>
        <source>Starts recording and shows the sound on the bars</source>
        <translation>Inicia la grabación y muestra el sonido en las barras</translation>
    </message>
</context>
</TS>
