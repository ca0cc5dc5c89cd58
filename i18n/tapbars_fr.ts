<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TErrorText</name>
    <message>
        <source>The sound system gave this reason: %1.</source>
        <translation>Le système audio a donné cette raison&#xa0;: %1.</translation>
    </message>
    <message>
        <source>This is a fault in tapbars. Press &quot;stop&quot;, then &quot;start&quot;; if it happens again, please report it.</source>
        <translation>Il s’agit d’un défaut de tapbars. Appuyez sur «&#xa0;stop&#xa0;», puis sur «&#xa0;start&#xa0;»&#xa0;; si cela se reproduit, veuillez le signaler.</translation>
    </message>
    <message>
        <source>No sound server was found, so tapbars tried to record through ALSA directly.</source>
        <translation>Aucun serveur de son n’a été trouvé&#xa0;: tapbars a donc tenté d’enregistrer directement via ALSA.</translation>
    </message>
    <message>
        <source>It was recording from the input &quot;%1&quot;.</source>
        <translation>L’enregistrement se faisait depuis l’entrée «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>This is a fault in tapbars: please report it.</source>
        <translation>Il s’agit d’un défaut de tapbars&#xa0;: veuillez le signaler.</translation>
    </message>
    <message>
        <source>The sound system lists no capture device, so there is nothing to record from.</source>
        <translation>Le système audio ne répertorie aucun périphérique d’enregistrement&#xa0;: il n’y a donc rien à enregistrer.</translation>
    </message>
    <message>
        <source>Connect a microphone or another sound input and check the computer&apos;s sound settings, then press &quot;start&quot; again.</source>
        <translation>Branchez un microphone ou une autre entrée audio et vérifiez les réglages du son de l’ordinateur, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Check that the capture device is connected, then press &quot;start&quot; again.</source>
        <translation>Vérifiez que le périphérique d’enregistrement est branché, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>tapbars is set to record in a sound format that the capture device &quot;%1&quot; cannot take.</source>
        <translation>tapbars est réglé pour enregistrer dans un format audio que le périphérique d’enregistrement «&#xa0;%1&#xa0;» ne peut pas accepter.</translation>
    </message>
    <message>
        <source>The capture device &quot;%1&quot; could not be opened.</source>
        <translation>Le périphérique d’enregistrement «&#xa0;%1&#xa0;» n’a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>Check that a microphone or another sound input is connected and that no other program holds it, or start the desktop&apos;s sound server (PipeWire or PulseAudio). Then press &quot;start&quot; again.</source>
        <translation>Vérifiez qu’un microphone ou une autre entrée audio est branché et qu’aucun autre programme ne l’occupe, ou démarrez le serveur de son du bureau (PipeWire ou PulseAudio). Appuyez ensuite de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>The capture device &quot;%1&quot; refused the sound format that tapbars records in.</source>
        <translation>Le périphérique d’enregistrement «&#xa0;%1&#xa0;» a refusé le format audio dans lequel tapbars enregistre.</translation>
    </message>
    <message>
        <source>Start the desktop&apos;s sound server (PipeWire or PulseAudio), which converts the sound for tapbars, then press &quot;start&quot; again.</source>
        <translation>Démarrez le serveur de son du bureau (PipeWire ou PulseAudio), qui convertit le son pour tapbars, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Reading sound from the capture device &quot;%1&quot; failed.</source>
        <translation>La lecture du son depuis le périphérique d’enregistrement «&#xa0;%1&#xa0;» a échoué.</translation>
    </message>
    <message>
        <source>The device may have been unplugged or taken by another program. Check it, then press &quot;start&quot; again.</source>
        <translation>Le périphérique a peut-être été débranché ou pris par un autre programme. Vérifiez-le, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; cannot record in the sound format that tapbars asks for.</source>
        <translation>Le serveur de son à l’adresse «&#xa0;%1&#xa0;» ne peut pas enregistrer dans le format audio que demande tapbars.</translation>
    </message>
    <message>
        <source>The default sound server cannot record in the sound format that tapbars asks for.</source>
        <translation>Le serveur de son par défaut ne peut pas enregistrer dans le format audio que demande tapbars.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; answered, but refused to let tapbars record.</source>
        <translation>Le serveur de son à l’adresse «&#xa0;%1&#xa0;» a répondu, mais a refusé que tapbars enregistre.</translation>
    </message>
    <message>
        <source>The default sound server answered, but refused to let tapbars record.</source>
        <translation>Le serveur de son par défaut a répondu, mais a refusé que tapbars enregistre.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; went away and did not come back.</source>
        <translation>Le serveur de son à l’adresse «&#xa0;%1&#xa0;» a disparu et n’est pas revenu.</translation>
    </message>
    <message>
        <source>The default sound server went away and did not come back.</source>
        <translation>Le serveur de son par défaut a disparu et n’est pas revenu.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; refused or ended the recording.</source>
        <translation>Le serveur de son à l’adresse «&#xa0;%1&#xa0;» a refusé ou interrompu l’enregistrement.</translation>
    </message>
    <message>
        <source>The default sound server refused or ended the recording.</source>
        <translation>Le serveur de son par défaut a refusé ou interrompu l’enregistrement.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that there is an input and that it is enabled, then press &quot;start&quot; again.</source>
        <translation>Vérifiez dans les réglages du son du bureau qu’une entrée existe et qu’elle est activée, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; started the recording, but no sound came.</source>
        <translation>Le serveur de son à l’adresse «&#xa0;%1&#xa0;» a démarré l’enregistrement, mais aucun son n’est arrivé.</translation>
    </message>
    <message>
        <source>The default sound server started the recording, but no sound came.</source>
        <translation>Le serveur de son par défaut a démarré l’enregistrement, mais aucun son n’est arrivé.</translation>
    </message>
    <message>
        <source>The input may be suspended, or its device may have stalled. Check the input in the desktop&apos;s sound settings, or unplug its device and plug it in again, then press &quot;start&quot; again.</source>
        <translation>L’entrée est peut-être en veille, ou son périphérique s’est bloqué. Vérifiez l’entrée dans les réglages du son du bureau, ou débranchez son périphérique et rebranchez-le, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; answers, but did not start the recording in time.</source>
        <translation>Le serveur de son à l’adresse «&#xa0;%1&#xa0;» répond, mais n’a pas démarré l’enregistrement à temps.</translation>
    </message>
    <message>
        <source>The default sound server answers, but did not start the recording in time.</source>
        <translation>Le serveur de son par défaut répond, mais n’a pas démarré l’enregistrement à temps.</translation>
    </message>
    <message>
        <source>It may be overloaded. Press &quot;start&quot; again when the computer is less busy.</source>
        <translation>Il est peut-être surchargé. Appuyez de nouveau sur «&#xa0;start&#xa0;» quand l’ordinateur sera moins occupé.</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; does not answer.</source>
        <translation>Le serveur de son à l’adresse «&#xa0;%1&#xa0;» ne répond pas.</translation>
    </message>
    <message>
        <source>The default sound server does not answer.</source>
        <translation>Le serveur de son par défaut ne répond pas.</translation>
    </message>
    <message>
        <source>It may have stopped or hung. Restart it, for example by logging out and in again, then press &quot;start&quot; again.</source>
        <translation>Il s’est peut-être arrêté ou bloqué. Redémarrez-le, par exemple en fermant puis en rouvrant votre session, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>The recorded sound could not be read from the sound server at &quot;%1&quot;.</source>
        <translation>Le son enregistré n’a pas pu être lu depuis le serveur de son à l’adresse «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The recorded sound could not be read from the default sound server.</source>
        <translation>Le son enregistré n’a pas pu être lu depuis le serveur de son par défaut.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again; if this keeps happening, restart the sound server.</source>
        <translation>Appuyez de nouveau sur «&#xa0;start&#xa0;»&#xa0;; si cela se reproduit, redémarrez le serveur de son.</translation>
    </message>
    <message>
        <source>The recording failed for a reason that tapbars does not know.</source>
        <translation>L’enregistrement a échoué pour une raison que tapbars ne connaît pas.</translation>
    </message>
    <message>
        <source>An unexpected error stopped the action: %1.</source>
        <translation>Une erreur inattendue a interrompu l’action&#xa0;: %1.</translation>
    </message>
    <message>
        <source>An unexpected error stopped the action, and it came without a description.</source>
        <translation>Une erreur inattendue, sans description, a interrompu l’action.</translation>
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
        <source>It may be restarting, or it may have been stopped. Press &quot;start&quot; again once it runs.</source>
        <translation>Il est peut-être en train de redémarrer, ou il a été arrêté. Appuyez de nouveau sur «&#xa0;start&#xa0;» une fois qu’il fonctionne.</translation>
    </message>
    <message>
        <source>The sound system has no capture device number %1: its capture devices are numbered from 0 to %2.</source>
        <translation>Le système audio n’a pas de périphérique d’enregistrement numéro %1&#xa0;: ses périphériques d’enregistrement sont numérotés de 0 à %2.</translation>
    </message>
    <message>
        <source>Start tapbars as yourself, in your own desktop session: a program started as another user, such as root, may not use your session&apos;s sound server. Then press &quot;start&quot; again.</source>
        <translation>Lancez tapbars sous votre propre nom, dans votre propre session de bureau&#xa0;: un programme lancé sous un autre utilisateur, comme root, peut ne pas avoir le droit d’utiliser le serveur de son de votre session. Appuyez ensuite de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>The sound server at &quot;%1&quot; does not understand what tapbars asks of it.</source>
        <translation>Le serveur de son à l’adresse «&#xa0;%1&#xa0;» ne comprend pas ce que tapbars lui demande.</translation>
    </message>
    <message>
        <source>The default sound server does not understand what tapbars asks of it.</source>
        <translation>Le serveur de son par défaut ne comprend pas ce que tapbars lui demande.</translation>
    </message>
    <message>
        <source>The sound server and tapbars do not work together: the server may be too old or too new, or not fully compatible with PulseAudio. Update the sound server and tapbars, then press &quot;start&quot; again.</source>
        <translation>Le serveur de son et tapbars ne fonctionnent pas ensemble&#xa0;: le serveur est peut-être trop ancien ou trop récent, ou pas entièrement compatible avec PulseAudio. Mettez à jour le serveur de son et tapbars, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>tapbars could not ask the sound server at &quot;%1&quot; for a recording.</source>
        <translation>tapbars n’a pas pu demander d’enregistrement au serveur de son à l’adresse «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>tapbars could not ask the default sound server for a recording.</source>
        <translation>tapbars n’a pas pu demander d’enregistrement au serveur de son par défaut.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Level %1</source>
        <translation>Niveau %1</translation>
    </message>
    <message>
        <source>Byte %1 of each captured block</source>
        <translation>Octet %1 de chaque bloc enregistré</translation>
    </message>
    <message>
        <source>Stops recording; the bars keep their last values</source>
        <translation>Arrête l’enregistrement&#xa0;; les barres gardent leurs dernières valeurs</translation>
    </message>
    <message>
        <source>Starts recording and shows the sound on the bars</source>
        <translation>Démarre l’enregistrement et affiche le son sur les barres</translation>
    </message>
</context>
</TS>
